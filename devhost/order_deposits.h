#pragma once
// A tax deposit that a customer paid before the work on an order was done: a deposit invoice
// that names the order, written by the invoice writer, and its payment in cash at the Kolín desk,
// written by the cash writer. Both are stored as a host stores them, so the order's bill and
// the invoice that closes the order find the deposit and deduct it.
#include "base/date.h"
#include "base/decimal.h"
#include "base/value.h"

namespace dilna {
struct Context;
}

namespace dilna::devhost {

struct PaidDeposit {
  Text czak;         // the order it is paid for
  Int customer = 0;  // who pays it: the order's payer
  Date paid_on;      // the day of the deposit invoice and of its payment
  Decimal base;      // without VAT
  Decimal vat_rate;  // in percent
};

// The stored deposit invoice: its id and number, and the number of the receipt that paid it.
struct StoredDeposit {
  Int invoice_id = 0;
  Text invoice_number;
  Text receipt_number;
};

// Writes the deposit invoice and the receipt that pays it, each in its writer's own
// transaction. A refusal raises an Error with the writer's code and text.
StoredDeposit store_paid_deposit(Context& context, const PaidDeposit& deposit);

}  // namespace dilna::devhost
