#pragma once
// Fleet orders of the first parts distributor: one row per job order that went through the
// fleet-code check with a result to store.
#include "schema/homes.h"
#include "tables/field.h"

namespace dilna {

namespace fleet {
inline constexpr Field<Text> czak{"czak", 8};                // job-order number
inline constexpr Field<Text> fleetcislo{"fleetcislo", 20};   // fleet code; empty: not a fleet order
inline constexpr Field<Int> chk_fl_ok{"chk_fl_ok", 11};      // last fleet-code check: 1 found, -1 failed, -2 refused
inline constexpr Field<Text> chk_fl_msg{"chk_fl_msg", 254};  // its message
inline constexpr Field<Text> customerno{"customerno", 20};   // the distributor's customer number
inline constexpr Field<Int> chk_sl_ok{"chk_sl_ok", 11};      // last discount run: 1 written, -1 failed, 0 never
inline constexpr Field<Text> chk_sl_msg{"chk_sl_msg", 254};  // its message
inline constexpr Field<Decimal> sleva_prac{"sleva_prac", 6, 2};  // labour discount in percent
inline constexpr Field<Decimal> sleva_mate{"sleva_mate", 6, 2};  // discount on the distributor's own parts
inline constexpr Field<Decimal> sleva_mato{"sleva_mato", 6, 2};  // discount on other parts
inline constexpr Field<Int> odeslano{"odeslano", 11};            // the invoice files were uploaded
inline constexpr Field<Text> result{"result", 254};              // reply text of the upload
inline constexpr Field<Text> xmlfile{"xmlfile", 254};            // paths relative to the data disk
inline constexpr Field<Text> pdffile{"pdffile", 254};
inline constexpr Tag CZAK{"CZAK", czak};
inline constexpr FieldInfo fields[] = {czak,      fleetcislo, chk_fl_ok,  chk_fl_msg, customerno,
                                       chk_sl_ok, chk_sl_msg, sleva_prac, sleva_mate, sleva_mato,
                                       odeslano,  result,     xmlfile,    pdffile};
inline constexpr Tag tags[] = {CZAK};
inline constexpr TableDef table{"fleet", fields, tags, {}, home::distributor_free};
}  // namespace fleet

}  // namespace dilna
