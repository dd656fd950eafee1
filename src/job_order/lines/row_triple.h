#pragma once
// One billed line of a job order becomes a row triple: one row at the same index in each of the
// item arrays of the invoice, the cash document and the internal document. Every row writer of
// the order describes its line as a BilledLine; append_row_triple() turns it into the three rows,
// adds the foreign-currency columns and advances the run's row index.
#include <optional>

#include "accounting/foundation/document_state.h"
#include "accounting/foundation/item_lines.h"
#include "job_order/state/bill_run.h"
#include "job_order/state/job_order.h"

namespace dilna {

// The three documents a closing bill fills. The arrays belong to the documents; the run only
// appends to them.
struct RunDocuments {
  InvoiceState& invoice;    // toVyfa
  CashState& cash;          // toPOK
  InternalState& internal;  // toInt
};

// How the foreign-currency and VAT columns (invoice 19, 20, 23; cash 19) of a line are filled.
enum class CurrencyColumns {
  from_amounts,  // on a foreign-currency order, converted at the order's rate; else unset
  given,         // the line states them itself, in any order (deposits, exchange difference)
};

// A billed line, as the three rows see it. Members left empty stay unset in the rows.
struct BilledLine {
  LineKind kind = LineKind::item;
  Text name;                      // invoice 3, cash 2
  std::optional<Text> cash_name;  // cash 2 when it differs from the invoice's name
  std::optional<Text> unit;       // invoice 4
  Decimal quantity;               // invoice 5
  Decimal unit_price;             // invoice 6
  Decimal cash_amount;            // cash 3, as the writer rounds it
  Decimal vat_rate;               // invoice 7, cash 4
  Text cost_centre;               // invoice 9, cash 6
  Text account;                   // invoice 11, cash 8
  Int kind_code = item_kind::labour;
  std::optional<Int> cash_kind_code;    // cash 9 when it differs (the rounding row)
  Int mechanic = 0;                     // or the deposit document's id
  Decimal purchase_price;               // invoice 14
  Decimal purchase_total;               // cash 11
  Text issue_slip;                      // invoice 15
  std::optional<Text> cash_issue_slip;  // cash 12 when it differs
  std::optional<Int> warehouse;         // invoice and cash 17
  std::optional<bool> non_tax;          // invoice and cash 18
  std::optional<Int> price_flag;
  std::optional<LineObject> invoice_object;  // invoice and internal 22
  std::optional<LineObject> cash_object;     // cash 13
  std::optional<Text> item_code;             // invoice 24
  std::optional<Text> cash_item_code;        // cash 20
  std::optional<Int> item_id;                // invoice 25, cash 21
  std::optional<Decimal> discount;           // invoice 26
  std::optional<Text> related_document;      // invoice 27
  std::optional<Decimal> cash_vat_amount;    // cash 22
  bool vehicle = true;                       // cash 14 and 15 carry the order's vehicle; else empty

  CurrencyColumns currency = CurrencyColumns::from_amounts;
  std::optional<Decimal> currency_amount, exchange_rate, vat_amount;  // invoice 19, 20, 23
  std::optional<Decimal> cash_currency_amount;                        // cash 19
  // The home amount cash 19 converts when it is not cash 3 (a bill line whose cash amount the
  // item-level VAT recomputed converts the bill's amount).
  std::optional<Decimal> cash_currency_base;

  // The internal row leaves columns 18 to 27 unset (deposit, surcharge, rounding and
  // exchange-difference rows); otherwise it equals the invoice row.
  bool internal_without_details = false;
};

// What every row writer reads of the order and the run.
struct LineRun {
  JobOrder& order;
  BillRun& run;
  RunDocuments& documents;

  const JobOrderState& state() const { return order.s; }
  const Text& order_number() const { return run.tcCzak; }
  int sign() const { return run.sign; }
  // The general settings, read once at the start of the run.
  const BillSettings& settings() const { return run.settings; }
  // The order's rate of a VAT type when the order's VAT goes into the documents, else 0.
  Decimal document_rate(int vat_type) const;
  // The cost centre of a mechanic in the host's mechanics cursor; "0" when the cursor was not
  // open at the start of the run or lacks the mechanic.
  Text mechanic_centre(Int mechanic) const;
};

// Appends the triple of a line at the next row index and returns that index (from 1).
int append_row_triple(LineRun& line_run, const BilledLine& line);

// The order's rate and unit for conversions; a unit of 0 counts as 1. A foreign-currency order
// whose rate is 0 cannot be converted: require_exchange_rate raises a clear error, and the bill
// calls it in document mode before it writes the first row.
Decimal unit_or_one(const Decimal& unit);
void require_exchange_rate(const JobOrderState& state);

// Error number of an order that cannot be billed into documents.
namespace line_error {
inline constexpr int no_exchange_rate = 2071;  // a foreign-currency order without its rate
inline constexpr int no_documents = 2071;      // the data the rows come from are missing
}  // namespace line_error

}  // namespace dilna
