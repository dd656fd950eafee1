// The deposit document as an application of it reads it.
#include "accounting/writers/deposit_document.h"

#include "base/text.h"
#include "schema/cash.h"
#include "schema/invoices.h"
#include "schema/ledger.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna {
namespace {

// Gathers the VAT details of a deposit from its header table and its row table.
// read_deposit_document picks the tables and their fields by subsystem, and read_from folds the
// matching records into one AppliedDepositSource through take_larger. Each field is compared on
// its own, so the values kept may stem from different rows. A table that is not open in the
// session is skipped and leaves its fields unchanged.
template <class T>
void take_larger(T& kept, const T& value) {
  if (kept < value) kept = value;
}

// The like-named fields of one document family.
struct FamilyFields {
  // The braced initialisers below fill these members by position, and neighbours share a type, so
  // two swapped fields would still compile.
  const Field<Text>& header_subsystem;
  const Field<Text>& dan_udaj;
  const Field<Decimal>& cast_dane;
  const Field<Text>& row_subsystem;
  const Field<Text>& zavod;
  const Field<Text>& stredisko;
  const Field<Text>& dph_kod;
  const Field<Text>& ucet_dph;
  const Field<Decimal>& dph_proc;
};

// The header's tax flag and VAT, and the rows' codes, of one document in one pair of tables.
void read_from(DataSession& session, std::string_view headers, std::string_view rows, const Text& subsystem, Int id,
               const Tag& header_tag, const Tag& row_tag, const FamilyFields& f, AppliedDepositSource& d) {
  if (const Table* table = session.find(headers))
    for (const Row& h : table->find(header_tag, id)) {
      if (text::trim(h[f.header_subsystem]) != subsystem) continue;
      take_larger(d.tax_flag, text::trim(h[f.dan_udaj]));
      take_larger(d.vat, h[f.cast_dane]);
    }
  if (const Table* table = session.find(rows))
    for (const Row& row : table->find(row_tag, id)) {
      if (text::trim(row[f.row_subsystem]) != subsystem) continue;
      take_larger(d.plant, text::trim(row[f.zavod]));
      take_larger(d.centre, text::trim(row[f.stredisko]));
      take_larger(d.vat_code, text::trim(row[f.dph_kod]));
      take_larger(d.vat_account, text::trim(row[f.ucet_dph]));
      // Rows at 12 and 21 leave 21, while the code and account kept beside it may come from the
      // row at 12.
      take_larger(d.rate, row[f.dph_proc]);
    }
}

}  // namespace

AppliedDepositSource read_deposit_document(DataSession& session, const Text& subsystem, Int id) {
  AppliedDepositSource d;
  // A subsystem other than these two reads nothing and returns the empty result.
  if (subsystem == ledger_subsystem::issued_invoices) {
    const FamilyFields f{fi_hlav::subsystem,  fi_hlav::dan_udaj,  fi_hlav::cast_dane,
                         fi_radky::subsystem, fi_radky::zavod,    fi_radky::stredisko,
                         fi_radky::dph_kod,   fi_radky::ucet_dph, fi_radky::dph_proc};
    read_from(session, fi_hlav::table.name, fi_radky::table.name, subsystem, id, fi_hlav::XID_FAK, fi_radky::ID_FAK, f,
              d);
  } else if (subsystem == ledger_subsystem::cash) {
    const FamilyFields f{fi_plat::subsystem, fi_plat::dan_udaj, fi_plat::cast_dane, fi_polo::subsystem, fi_polo::zavod,
                         fi_polo::stredisko, fi_polo::dph_kod,  fi_polo::ucet_dph,  fi_polo::dph_proc};
    read_from(session, fi_plat::table.name, fi_polo::table.name, subsystem, id, fi_plat::ID_DOKLAD, fi_polo::ID_FAK, f,
              d);
    // Plant and centre do not count as a find: a live document that has only those is still looked
    // up in the archive, and its values then compete with the archived ones.
    const bool nothing_found =
        d.tax_flag.empty() && d.vat_code.empty() && d.vat_account.empty() && d.rate.is_zero() && d.vat.is_zero();
    // The archive is read through the live tables' fields and tags, so both layouts have to stay
    // alike.
    if (nothing_found)
      read_from(session, afi_plat::table.name, afi_polo::table.name, subsystem, id, fi_plat::ID_DOKLAD, fi_polo::ID_FAK,
                f, d);
  }
  return d;
}

}  // namespace dilna
