#pragma once
// What the stages of one item row share, and the stages themselves: the rows stage of the
// invoice and internal document writers (`write_rows`) runs them in turn for each item line.
#include <type_traits>

#include "accounting/writers/invoice_write.h"
#include "accounting/writers/missing_values.h"
#include "base/decimal.h"
#include "host/context.h"
#include "tables/table.h"

namespace dilna {

// One item row being written: the line it comes from, its number and the row in the buffer.
struct RowWrite {
  InvoiceWrite& write;
  InvoiceLine& line;
  Int number;  // nRadek, from 1
  Row row;
  Table& rows;

  template <class T>
  void set(const Field<T>& field, const std::type_identity_t<T>& value) {
    rows.set(row, field, value);
  }
  // The VAT that `amount` contains or adds by `method`; the internal document's row prices
  // round as the host does.
  Decimal vat(const Decimal& amount, int method) const;
};

inline bool in_range(Int k, Int from, Int to) { return k >= from && k <= to; }

// The code a row names its item by: the line's posting rule, else its catalogue code.
Text item_code(const InvoiceLine& line);

// A priced row's amounts by the VAT mode: its unit price without VAT, base, VAT and total.
void price_item(RowWrite& r);
// A deposit row's amounts: a gross price gives up the VAT it contains whatever the mode.
void price_deposit(RowWrite& r);

// The VAT code and account of a priced row's class, by the document's rule for class codes.
std::pair<Text, Text> class_vat_code(InvoiceWrite& write, const Decimal& rate, bool non_tax);

// The revenue account and centre of a priced row, by the document's revenue rules.
void assign_accounts(RowWrite& r);
// The account and centre of a deposit row from a list-205 rule, when one gives both.
void deposit_row_rules(RowWrite& r);

void write_item(RowWrite& r);
void write_cost_row(RowWrite& r);
void write_deposit_row(RowWrite& r);

}  // namespace dilna
