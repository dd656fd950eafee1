#pragma once
// The checks a document must pass before its first ledger line: one runner, and one profile
// per document class that names which checks run, on which rows, and with which texts.
#include <optional>
#include <string>
#include <string_view>

#include "accounting/posting/posted_document.h"
#include "accounting/posting/posting_books.h"

namespace dilna {

struct Context;

// Result codes of a refused posting (kodchyby).
namespace posting_refusal {
inline constexpr int header_account_empty = 901;
inline constexpr int month_closed = 902;
inline constexpr int account_unknown = 903;
inline constexpr int account_closed = 904;
inline constexpr int centre_missing = 905;  // also: counter account empty or unknown
inline constexpr int vat_account_unknown = 906;
inline constexpr int vat_account_closed = 907;
inline constexpr int vat_code_unknown = 908;
inline constexpr int plant_unknown = 909;
inline constexpr int centre_unknown = 910;
}  // namespace posting_refusal

struct Refusal {
  int code = 0;
  std::string text;   // popischyby
  std::string title;  // of the message box
};

// Which rows a kind of check looks at, and how.
enum class AccountScope { item_and_total_rounding, all_but_vat_rounding };
enum class VatScope {
  vat_account_or_amount,                 // any row with a VAT account or a VAT amount
  vat_account_except_cost_and_rounding,  // rows with a VAT account, not 999998 or 999997
  vat_account_on_tax_document,           // only on a tax document
};
enum class PlantRule { item_rows_exact, rows_below_990_prefix, item_rows_default_only };
enum class CentreRule { item_rows_exact, rows_below_990_prefix, item_rows_replaced };

struct CheckProfile {
  std::string_view subsystem;
  bool header_account = false;  // 901
  std::string_view closed_month_key;
  std::string_view closed_month_title_key = "NUV2";
  std::string_view default_title_key;  // title of every box unless a check names its own
  bool tax_date_is_month = false;      // an empty tax date becomes the accounting month, not dat_ucto
  bool rows_without_amounts_skipped = false;
  std::optional<AccountScope> accounts;
  int centre_account_code = posting_refusal::centre_missing;
  std::string_view account_trailer_key;            // after the row number of 903 and 906
  std::string_view closed_account_trailer_key;     // after the account of 904 and 907
  bool counter_account_of_every_cost_row = false;  // false: only cost rows with an amount
  bool counter_accounts = false;
  VatScope vat = VatScope::vat_account_or_amount;
  bool vat_code_by_prefix = false;
  bool rate_with_decimal_comma = true;
  bool vat_code_checked_for_amount = true;  // a VAT amount alone asks for a code
  std::string_view vat_code_trailer_key;
  PlantRule plant = PlantRule::item_rows_exact;
  CentreRule centre = CentreRule::item_rows_exact;
  std::string_view plant_trailer_key;
  // A tax document whose VAT would have no line refuses: no VAT account (906), and when
  // VAT lines need a code, no VAT code (908). The journal would not balance otherwise.
  bool vat_without_line_refused = false;
  bool vat_line_needs_code = false;
};

const CheckProfile& invoice_checks();
const CheckProfile& cash_checks();
const CheckProfile& internal_checks();
// The internal document posted summarised: its VAT lines need a VAT account and code.
const CheckProfile& summarised_internal_checks();

// Runs the checks in order; the first refusal ends them. The tax-date and plant defaults (and
// the internal document's centre replacement) are written into the document as they pass.
// A refusal is shown in a message box unless `silent`.
std::optional<Refusal> run_checks(const CheckProfile& profile, const Context& ctx, const PostingBooks& books,
                                  PostedDocument& doc, const Date& month, bool silent);

// A VAT rate written in a code list: a number with a decimal point, or with a comma when
// `comma` allows it; what follows the number is ignored, and a text without one reads as 0.
Decimal rate_of(std::string_view text, bool comma);

}  // namespace dilna
