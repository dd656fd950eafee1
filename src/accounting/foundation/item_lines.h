#pragma once
// Item lines (`_polozky`) of the document objects: what a caller hands a writer, one line per
// stored row. The invoice and the internal document share one layout, the cash document has its
// own. A member left empty is a missing value: the writers refuse it where a value is required
// and give it a neutral value (empty text, 0) elsewhere.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/decimal.h"
#include "base/text.h"
#include "base/value.h"

namespace dilna {

// Kind of an invoice or internal-document line.
enum class LineKind {
  item,                 // "P": stored and posted
  text,                 // "T": stored, not posted
  deposit_application,  // "Z": a deposit already paid, stored as an applied-deposit row
  advance_payment,      // "U": advance-payment line of an advance invoice
};

constexpr std::string_view code_of(LineKind kind) {
  switch (kind) {
    case LineKind::item:
      return "P";
    case LineKind::text:
      return "T";
    case LineKind::deposit_application:
      return "Z";
    case LineKind::advance_payment:
      return "U";
  }
  return "";
}

// The kind a code stands for; none for any other text.
constexpr std::optional<LineKind> line_kind_of(std::string_view code) {
  for (LineKind kind : {LineKind::item, LineKind::text, LineKind::deposit_application, LineKind::advance_payment})
    if (code == code_of(kind)) return kind;
  return std::nullopt;
}

// The row kind of a line as its caller or its stored row gave it: the first character of the
// trimmed text, letter case kept. A text that begins with "P" is an item line; any other first
// character, or none, is a kind that the writers refuse by name rather than take for missing.
class RowKindCell {
 public:
  RowKindCell(LineKind kind) : code_(code_of(kind)) {}  // NOLINT: a kind is its own cell
  static RowKindCell of_text(std::string_view text);

  const std::string& code() const { return code_; }
  std::optional<LineKind> known() const { return line_kind_of(code_); }

  friend bool operator==(const RowKindCell& a, LineKind b) { return a.known() == b; }
  friend bool operator==(const RowKindCell& a, const RowKindCell& b) { return a.code_ == b.code_; }

 private:
  explicit RowKindCell(std::string code) : code_(std::move(code)) {}
  std::string code_;
};

inline RowKindCell RowKindCell::of_text(std::string_view text) { return RowKindCell(text::left(text::trim(text), 1)); }

// Item kinds (`druh_rad`) that the job order writes; a group's or item's own code may stand instead.
namespace item_kind {
inline constexpr Int invoice_deposit_application = 0;  // deposit application, invoice and internal document
inline constexpr Int labour = 1;
inline constexpr Int stock_material = 2;
inline constexpr Int own_subcontracting = 3;      // work category 95
inline constexpr Int outside_subcontracting = 4;  // work category 96
inline constexpr Int surcharge = 5;               // small-material surcharge
inline constexpr Int rounding = 53;               // rounding row of the invoice and internal document
inline constexpr Int deposit_exchange_difference = 95;
inline constexpr Int free_issue_material = 98;  // from the free-issue warehouse 997
inline constexpr Int cash_deposit_application = 99;
inline constexpr Int stored_deposit_application = 9;  // the kind a stored deduction row of a deposit carries

inline bool subcontracting(Int kind) { return kind == own_subcontracting || kind == outside_subcontracting; }
}  // namespace item_kind

// Work categories of a labour position that mark subcontracting whatever the item kind.
namespace work_category {
inline constexpr Int own_subcontracting = 95;
inline constexpr Int outside_subcontracting = 96;
}  // namespace work_category

// How the price and purchase-price cells of an invoice line are meant; applied only when the
// quantity is neither 0 nor 1. Any other value: both per unit.
namespace price_flag {
inline constexpr Int unit_price_is_total = 1;      // unit price = price ÷ quantity
inline constexpr Int purchase_price_is_total = 2;  // 2 or 3: the purchase price is the line's total
inline constexpr Int purchase_price_is_total_too = 3;
}  // namespace price_flag

// Values that a row writer attaches to an item line beside its cells.
struct LineObject {
  // Cost centre of the line's mechanic, a centre code like every other; missing when the
  // mechanic or the host's list of mechanics is not at hand.
  std::optional<Text> stredisko_mech;
  std::optional<Decimal> polozka_bezdph;    // the line's amount without VAT
  std::optional<Decimal> polozka_mnozstvi;  // quantity in units of the position or stock item
  std::optional<Int> kategorie_prace;       // work category of a labour position
  std::optional<Int> pol_id_vozu;           // vehicle of this line (and, on an invoice, of those after it)
  std::optional<Text> polozka_jednotka;     // unit of a cash line
};

// A line of an invoice or internal document.
struct InvoiceLine {
  std::optional<RowKindCell> kind;
  std::optional<Text> posting_rule;  // posting-rule or item number; stored as the item code when set
  std::optional<Text> name;          // item name (70 characters stored); a deposit line: its number
  std::optional<Text> unit;          // a deposit line: the deposit's ledger subsystem
  std::optional<Decimal> quantity;
  std::optional<Decimal> unit_price;  // a deposit line: the applied amount, negative
  std::optional<Decimal> vat_rate;    // in percent
  std::optional<Text> plant;
  std::optional<Text> cost_centre;
  std::optional<Text> job_order;
  std::optional<Text> account;
  std::optional<Int> kind_code;           // item kind (item_kind)
  std::optional<Int> mechanic;            // mechanic's personal number; a deposit line: the deposit document's id
  std::optional<Decimal> purchase_price;  // of the cost row; per unit unless price_flag says otherwise
  std::optional<Text> issue_slip;         // issue slip or supplier invoice number
  std::optional<Text> costing_order;      // order for costing (`kalkul_vz`)
  std::optional<Int> warehouse;
  // At the host's exempt rate (VAT type 3): true leaves the row without a VAT code, false
  // gives it the VAT code of exempt supplies.
  std::optional<bool> non_tax;
  std::optional<Decimal> currency_amount;  // in the foreign currency, VAT included
  std::optional<Decimal> exchange_rate;
  std::optional<Int> price_flag;  // price_flag
  std::optional<LineObject> object;
  std::optional<Decimal> vat_amount;  // in free-VAT mode and on applied deposits
  std::optional<Text> kod_poloz;      // item code: position code, stock number, contract-price code
  std::optional<Int> id_skl_pol;      // item id; for material the stock movement's id
  std::optional<Decimal> sleva;       // discount in percent
  std::optional<Text> exter_dok;      // related document: issue slip or supplier invoice

  // The item code stored with the row: the posting-rule number when given, else the item code.
  Text stored_item_code() const {
    if (posting_rule && !posting_rule->empty()) return *posting_rule;
    return kod_poloz.value_or(Text{});
  }

  // A line whose first eleven values are all missing ends the list of lines.
  bool ends_lines() const {
    return !kind && !posting_rule && !name && !unit && !quantity && !unit_price && !vat_rate && !plant &&
           !cost_centre && !job_order && !account;
  }
};

// A line of a cash document.
struct CashLine {
  std::optional<Text> posting_rule;  // a line with "P" here has its item kind and mechanic checked
  std::optional<Text> name;
  std::optional<Decimal> amount;  // amount without VAT of the whole line; a deposit line: applied, negative
  std::optional<Decimal> vat_rate;
  std::optional<Text> plant;
  std::optional<Text> cost_centre;
  std::optional<Text> job_order;
  std::optional<Text> account;
  std::optional<Int> kind_code;           // item kind; cash_deposit_application applies a deposit
  std::optional<Int> mechanic;            // or the deposit document's id
  std::optional<Decimal> purchase_total;  // total purchase price of the cost row
  std::optional<Text> issue_slip;         // a deposit line: the deposit's ledger subsystem
  std::optional<LineObject> object;
  std::optional<Text> vin;
  std::optional<Text> plate;
  std::optional<Text> costing_order;
  std::optional<Int> warehouse;
  std::optional<bool> non_tax;             // as on an invoice line
  std::optional<Decimal> currency_amount;  // in the foreign currency, VAT included
  std::optional<Text> kod_poloz;           // item code
  std::optional<Int> id_skl_pol;           // item id; for material the stock movement's id
  std::optional<Decimal> vat_amount;

  bool ends_lines() const {
    return !posting_rule && !name && !amount && !vat_rate && !plant && !cost_centre && !job_order && !account;
  }
};

// The lines a writer takes: those before the first line that ends the list.
template <class Line>
std::span<const Line> lines_in_use(std::span<const Line> lines) {
  std::size_t n = 0;
  while (n < lines.size() && !lines[n].ends_lines()) ++n;
  return lines.first(n);
}

}  // namespace dilna
