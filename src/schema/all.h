#pragma once
// Every stored table of the installation, for creating them, and the work cursors of a fixed
// layout; cursors whose layout is made at run time are not listed.
#include <array>

#include "schema/cash.h"
#include "schema/code_lists.h"
#include "schema/ecatalogue.h"
#include "schema/eet.h"
#include "schema/fleet.h"
#include "schema/invoices.h"
#include "schema/job_orders.h"
#include "schema/ledger.h"
#include "schema/open_items.h"
#include "schema/record_ids.h"
#include "schema/stock.h"
#include "schema/support_log.h"
#include "schema/vehicles.h"
#include "schema/warehouses.h"

namespace dilna::schema {

inline constexpr std::array stored_tables = {
    fi_hlav::table,   fi_radky::table, fi_karty::table, fi_hobj::table,    fi_guid::table,  fi_plat::table,
    fi_polo::table,   afi_plat::table, afi_polo::table, fi_fina::table,    fi_banky::table, fi_parov::table,
    fi_zaloh::table,  uc_hlav::table,  uc_radky::table, uc_osno::table,    stav_sys::table, uc_nast::table,
    zmeny::table,     id_nuvel::table, ci_polo::table,  polozky::table,    csmeny_f::table, fi_plat_et::table,
    aozak::table,     _aozak::table,   vzk::table,      zak_values::table, aopozice::table, _aopozic::table,
    aotext::table,    _aotext::table,  skarty::table,   _skarty::table,    fleet::table,    sklady::table,
    skdoda::table,    vozid_ev::table, vozid_ad::table, zzcis::table,      podpory::table,  vzkz::table,
    zak_relat::table, zakaz_ev::table, uc_uzav::table,  po_user::table,    isc_reg::table,  isc_par::table,
};

// Work cursors with a fixed layout, for tests and for creating them.
inline constexpr std::array cursors = {
    cfi_hlav::table, cfi_radky::table, xxcis_13::table,   xxxcis_13::table,  qfi_plat::table,   qfi_polo::table,
    CDPH::table,     c_polozky::table, c_historie::table, rekapitu::table,   rekapisk::table,   rekapiza::table,
    rekapire::table, rekapipo::table,  rekapipa::table,   rekapismlc::table, c_aopozice::table, c_skarty::table,
};

}  // namespace dilna::schema
