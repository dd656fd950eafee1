#pragma once
// Running balances of a group of register rows: the rows of one deposit in the deposit register,
// or of one document's open item. In date order each row carries in `castka` the balance just
// before its own application or payment, so the first carries the whole amount and each later one
// what the earlier ones left; one unapplied (open) row carries the rest, dated the day after the
// last application (payment). Every write that adds or removes an application walks the whole
// group again through these routines.
#include <optional>
#include <string_view>
#include <vector>

#include "base/date.h"
#include "base/decimal.h"
#include "base/value.h"
#include "tables/row.h"

namespace dilna {

class Table;

// Which fields of a register play which part.
struct BalanceLayout {
  const Field<Decimal>& balance;     // castka
  const Field<Decimal>& amount;      // zapocteno, splaceno
  const Field<Decimal>& balance_cm;  // the same in the foreign currency
  const Field<Decimal>& amount_cm;
  const Field<Date>& date;  // datum_fak, datum_2
  const Tag& date_order;    // DAT_FAK, DATUM_2
};
extern const BalanceLayout deposit_register;  // fi_zaloh
extern const BalanceLayout open_item_rows;    // fi_parov

// Where a walk ended.
struct BalanceEnd {
  Decimal balance;
  Decimal currency;
  Date last;     // the date of the last row walked; empty when there was none
  Row last_row;  // that row (blank when there was none)
};

// The rows in date order, ties in the order given. The walk orders them so; a caller that needs
// the order itself (the last payment's subsystem) takes it from here.
std::vector<Row> in_date_order(const BalanceLayout& layout, std::vector<Row> rows);

// Gives each row, in date order, the balance before it, starting from `start` (and `start_cm`
// when the currency is kept), and returns what is left.
BalanceEnd carry_balance(Table& table, const BalanceLayout& layout, std::vector<Row> rows, const Decimal& start,
                         std::optional<Decimal> start_cm = std::nullopt);

// The full amount of a deposit: its largest `castka`, or its smallest when the largest is below 0
// (a negative deposit), with the currency amount taken by the same rule.
struct FullAmount {
  Decimal amount;
  Decimal currency;
};
FullAmount full_amount(const std::vector<Row>& rows, const BalanceLayout& layout);

// The rows of one deposit, its subsystem matched as a prefix (an empty one matches any).
std::vector<Row> deposit_rows(const Table& fi_zaloh, Int deposit_id, std::string_view subsystem);
// The identity fields of a deposit (account, side, date, subsystem, number, id, symbol).
void copy_deposit_identity(Table& fi_zaloh, Row& to, const Row& from);

// Releases the application that one invoice row made of a deposit: the application rows of that
// row go, the deposit's balances are walked again from its full amount as stored, and its
// unapplied row is written anew while anything is left. Nothing changes when the row applied no
// deposit. The currency balance is walked too, so that a foreign deposit keeps its currency
// amount.
void release_deposit_application(Table& fi_zaloh, Int row_id, Int invoice_id);

}  // namespace dilna
