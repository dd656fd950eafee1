#pragma once
// The change log: corrections of stored invoices and un-postings of invoices and cash
// documents leave one line each in a monthly text file below the installation's root, so that
// who changed a posted document, and when, can be traced. The file is shared by all stations
// and only ever appended to.
#include <optional>
#include <string>
#include <string_view>

#include "base/value.h"

namespace dilna {

struct Context;
class Row;

// The action of an invoice line.
namespace change_action {
inline constexpr std::string_view before_correction = "Oprava původní stav";
inline constexpr std::string_view after_correction = "Oprava nový stav";
inline constexpr std::string_view invoice_unposted = "Odúčtování faktury";
inline constexpr std::string_view cash_unposted = "Odúčtování dokladu";
}  // namespace change_action

// The line of an invoice header (fi_hlav) for one of the invoice actions.
Text invoice_change_line(const Context& context, std::string_view action, const Row& invoice);
// The line of an un-posted cash-document header (fi_plat).
Text cash_change_line(const Context& context, const Row& cash_document);

// The month's file: "system\102\log\err_102_<year><month without a leading zero>.log" below
// the host's root, as a suite path.
Text change_log_file(const Context& context);

// `_zapis_zmen`: appends the line, trimmed, in Windows-1250 with CR LF, creating the folder and
// the month's file when needed. Nothing is written for a missing line. A failure loses the line
// and never reaches the caller: the operation that logs has already happened.
void write_change_log(const Context& context, const std::optional<Text>& cTextLog);

}  // namespace dilna
