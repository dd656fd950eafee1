#include "accounting/posting/unposting.h"

#include <vector>

#include "base/text.h"
#include "host/context.h"
#include "io/files.h"
#include "io/paths.h"
#include "schema/cash.h"
#include "schema/invoices.h"
#include "schema/ledger.h"
#include "tables/table.h"

namespace dilna {

namespace {

std::vector<Row> journals_of(const Table& uc_hlav, Int id, std::string_view subsystem) {
  return uc_hlav.find(uc_hlav::PRVD_SS, id, Text(subsystem)).all();
}

void remove_journals(LedgerTables& ledger, std::vector<Row>& journals, Int id, std::string_view subsystem) {
  std::vector<Row> lines = ledger.uc_radky.find(uc_radky::PRVD_SS, id, Text(subsystem)).all();
  for (Row& journal : journals) {
    for (Row& line : lines)
      if (line[uc_radky::id_uct] == journal[uc_hlav::id_uct]) ledger.uc_radky.remove(line);
    ledger.uc_hlav.remove(journal);
  }
}

std::string money_text(const Decimal& d) { return d.to_string(2); }

std::string now_text(const Context& ctx) { return ctx.clock.local_now().dmy(); }

std::string invoice_log_line(const Context& ctx, const Row& h) {
  using namespace fi_hlav;
  return "VYF;I;Odúčtování faktury;" + text::trim(h[cis_fak]) + ";" + now_text(ctx) + ";" + ctx.goTC.uzi_jmeno + ";" +
         money_text(h[cast_sum]) + ";" + money_text(h[cast_dane]) + ";" + std::to_string(h[id_organ]) + ";" +
         text::trim(h[druh_fak]) + ";" + h[dat_pr_od].dmy() + ";" + h[dat_zd_pl].dmy();
}

std::string cash_log_line(const Context& ctx, const Row& h) {
  using namespace fi_plat;
  return "POK;I;Odúčtování dokladu;" + text::trim(h[cis_doklad]) + ";" + now_text(ctx) + ";" + ctx.goTC.uzi_jmeno +
         ";" + money_text(h[cast_cel]) + ";" + money_text(h[cast_dane]) + ";" + std::to_string(h[id_organ]) + ";" +
         text::trim(h[druh_platby]) + ";" + h[datum].dmy() + ";" + h[datum].dmy();
}

}  // namespace

UnpostingOutcome unpost(const Context& ctx, LedgerTables& ledger, Table& headers, Row& header,
                        const std::function<void(std::string_view)>& change_log) {
  const bool cash = headers.has(fi_plat::id_doklad);
  const Int id = cash ? header[fi_plat::id_doklad] : header[fi_hlav::id_fak];
  const std::string number = text::trim(cash ? header[fi_plat::cis_doklad] : header[fi_hlav::cis_fak]);
  const std::string subsystem = cash ? std::string(ledger_subsystem::cash) : text::trim(header[fi_hlav::subsystem]);
  std::vector<Row> journals = journals_of(ledger.uc_hlav, id, subsystem);
  for (const Row& j : journals)
    if (!text::trim(j[uc_hlav::uzav_dph]).empty())
      return {.code = unposting_refusal::vat_period_closed,
              .text = " účetní doklad " + number + " je v uzavřeném období DPH "};
  remove_journals(ledger, journals, id, subsystem);
  headers.set(header, fi_hlav::zauctovano, false);
  if (!cash) headers.set(header, fi_hlav::export_, Int{0});
  UnpostingOutcome out{.done = true, .log_line = cash ? cash_log_line(ctx, header) : invoice_log_line(ctx, header)};
  if (change_log) change_log(out.log_line);
  return out;
}

void write_change_log(const Context& ctx, std::string_view line) {
  try {
    const DateTime now = ctx.clock.local_now();
    const std::string name =
        "err_102_" + std::to_string(now.date().year()) + std::to_string(now.date().month()) + ".log";
    const io::PathRoots roots{.drives = ctx.goTC.drives_folder.string(), .base = ctx.goTC.program_folder.string()};
    const std::string folder = io::real_path(ctx.goTC.cfn_root + "\\system\\102\\log", roots);
    io::make_folders(folder);
    io::append_line(io::joined(folder, name), text::trim(line), "\r\n");
  } catch (...) {
    // The change log never fails the operation that writes it.
  }
}

}  // namespace dilna
