/*
 * Builds semicolon-separated lines about changed invoices and un-posted cash documents and appends
 * them to a monthly log file. The line builders only return text; the caller passes it to
 * write_change_log, which finds the folder and file and swallows any failure.
 */
#include "accounting/foundation/change_log.h"

#include <span>

#include "accounting/foundation/folders.h"
#include "base/codepage.h"
#include "base/text.h"
#include "host/context.h"
#include "io/files.h"
#include "io/paths.h"
#include "schema/cash.h"
#include "schema/invoices.h"
#include "schema/ledger.h"
#include "tables/row.h"

namespace dilna {
namespace {

constexpr std::string_view log_folder = "system\\102\\log\\";

// Two decimals with the host's decimal separator.
Text amount(const Context& context, const Decimal& value) {
  // With a comma as separator, 1234.5 becomes "1234,50".
  return text::replace_all(value.to_string(2), ".", context.goTC.cnumber_point);
}

// Fields joined by ";" with no quoting: the readers of the log split at every ";".
Text joined(std::span<const Text> fields) {
  Text line;
  for (std::size_t i = 0; i < fields.size(); ++i) line += (i == 0 ? "" : ";") + fields[i];
  return line;
}

}  // namespace

Text invoice_change_line(const Context& context, std::string_view action, const Row& h) {
  using namespace fi_hlav;
  // The twelve fields are read by position, so their order and number must stay the same here and
  // in cash_change_line.
  const Text fields[] = {Text(ledger_subsystem::issued_invoices),
                         "I",
                         Text(action),
                         text::trim(h[cis_fak]),
                         context.clock.local_now().dmy(),
                         context.goTC.uzi_jmeno,
                         amount(context, h[cast_sum]),
                         amount(context, h[cast_dane]),
                         std::to_string(h[id_organ]),
                         text::trim(h[druh_fak]),
                         h[dat_pr_od].dmy(),
                         h[dat_zd_pl].dmy()};
  return joined(fields);
}

Text cash_change_line(const Context& context, const Row& h) {
  using namespace fi_plat;
  // The field names resolve to fi_plat here and to fi_hlav in the invoice line, so cast_dane is a
  // different field in each. A cash document has one date, which fills both date positions and
  // keeps the count at twelve.
  const Text fields[] = {Text(ledger_subsystem::cash),
                         "I",
                         Text(change_action::cash_unposted),
                         text::trim(h[cis_doklad]),
                         context.clock.local_now().dmy(),
                         context.goTC.uzi_jmeno,
                         amount(context, h[cast_cel]),
                         amount(context, h[cast_dane]),
                         std::to_string(h[id_organ]),
                         text::trim(h[druh_platby]),
                         h[datum].dmy(),
                         h[datum].dmy()};
  return joined(fields);
}

Text change_log_file(const Context& context) {
  const Date today = context.clock.local_now().date();
  // The month is not padded: January 2024 gives "err_102_20241.log", November
  // "err_102_202411.log".
  return io::with_separator(context.goTC.cfn_root) + Text(log_folder) + "err_102_" + std::to_string(today.year()) +
         std::to_string(today.month()) + ".log";
}

void write_change_log(const Context& context, const std::optional<Text>& cTextLog) {
  if (!cTextLog) return;
  try {
    const std::string folder = real_suite_path(context, io::with_separator(context.goTC.cfn_root) + Text(log_folder));
    // The folder must exist before the append, which can create only the file.
    io::make_folders(folder);
    io::append_line(real_suite_path(context, change_log_file(context)), codepage::to_cp1250(text::trim(*cTextLog)),
                    "\r\n");
  } catch (...) {  // the line is lost; the logged operation has happened and stays
  }
}

}  // namespace dilna
