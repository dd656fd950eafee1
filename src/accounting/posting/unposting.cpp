/*
 * Finds a document's journals by its id and subsystem, refuses if one of them is closed for VAT,
 * and otherwise removes them with their lines, resets the header and reports the change. One
 * routine serves cash documents and invoices, telling them apart by the columns of the header
 * table.
 */
#include "accounting/posting/unposting.h"

#include <vector>

#include "accounting/foundation/change_log.h"
#include "accounting/foundation/result_codes.h"
#include "base/text.h"
#include "host/context.h"
#include "schema/cash.h"
#include "schema/invoices.h"
#include "schema/ledger.h"
#include "tables/table.h"

namespace dilna {

namespace {

std::vector<Row> journals_of(const Table& uc_hlav, Int id, std::string_view subsystem) {
  return uc_hlav.find(uc_hlav::PRVD_SS, id, Text(subsystem)).all();
}

// The lines are read once for the whole document and matched to each journal by id_uct; a line
// that matches none of `journals` stays.
void remove_journals(LedgerTables& ledger, std::vector<Row>& journals, Int id, std::string_view subsystem) {
  std::vector<Row> lines = ledger.uc_radky.find(uc_radky::PRVD_SS, id, Text(subsystem)).all();
  for (Row& journal : journals) {
    for (Row& line : lines)
      if (line[uc_radky::id_uct] == journal[uc_hlav::id_uct]) ledger.uc_radky.remove(line);
    ledger.uc_hlav.remove(journal);
  }
}

}  // namespace

UnpostingOutcome unpost(const Context& ctx, LedgerTables& ledger, Table& headers, Row& header,
                        const std::function<void(std::string_view)>& change_log) {
  const bool cash = headers.has(fi_plat::id_doklad);
  const Int id = cash ? header[fi_plat::id_doklad] : header[fi_hlav::id_fak];
  const std::string number = text::trim(cash ? header[fi_plat::cis_doklad] : header[fi_hlav::cis_fak]);
  const std::string subsystem = cash ? std::string(ledger_subsystem::cash) : text::trim(header[fi_hlav::subsystem]);
  std::vector<Row> journals = journals_of(ledger.uc_hlav, id, subsystem);
  // All journals are checked before the first removal, so a refusal leaves journals, lines and
  // header as they were and logs nothing.
  for (const Row& j : journals)
    if (!text::trim(j[uc_hlav::uzav_dph]).empty())
      return {.code = result_code::closed_vat_period,
              .text = " účetní doklad " + number + " je v uzavřeném období DPH "};
  // With no journals found this does nothing, yet the flag is still cleared and the outcome is
  // done.
  remove_journals(ledger, journals, id, subsystem);
  headers.set(header, fi_hlav::zauctovano, false);
  if (!cash) headers.set(header, fi_hlav::export_, Int{0});
  UnpostingOutcome out{.done = true,
                       .log_line = cash ? cash_change_line(ctx, header)
                                        : invoice_change_line(ctx, change_action::invoice_unposted, header)};
  if (change_log)
    change_log(out.log_line);
  else
    write_change_log(ctx, out.log_line);
  return out;
}

}  // namespace dilna
