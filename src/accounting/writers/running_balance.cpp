/*
 * Keeps the balances in a group of register rows consistent: in date order, each row's balance is
 * the one before it less the amount applied there. A layout tells the shared walk which fields to
 * use, and the walk writes the balances through the table and hands back the remainder. Releasing
 * a deposit application gathers the deposit's rows, reads the full amount before anything changes,
 * removes rows, walks the rest and appends one row for what is left.
 */
#include "accounting/writers/running_balance.h"

#include <algorithm>

#include "base/text.h"
#include "schema/open_items.h"
#include "tables/table.h"

namespace dilna {

const BalanceLayout deposit_register{fi_zaloh::castka,       fi_zaloh::zapocteno, fi_zaloh::castka_cm,
                                     fi_zaloh::zapocteno_cm, fi_zaloh::datum_fak, fi_zaloh::DAT_FAK};
const BalanceLayout open_item_rows{fi_parov::castka,     fi_parov::splaceno, fi_parov::castkacm,
                                   fi_parov::splacenocm, fi_parov::datum_2,  fi_parov::DATUM_2};

std::vector<Row> in_date_order(const BalanceLayout& layout, std::vector<Row> rows) {
  // The empty date sorts first, so an undated row leads; rows of one date keep their order.
  std::stable_sort(rows.begin(), rows.end(),
                   [&](const Row& a, const Row& b) { return a[layout.date] < b[layout.date]; });
  return rows;
}

// Without `start_cm` the rows' currency balances are left untouched. With no rows the start
// amounts come back as the remainder.
BalanceEnd carry_balance(Table& table, const BalanceLayout& layout, std::vector<Row> rows, const Decimal& start,
                         std::optional<Decimal> start_cm) {
  BalanceEnd end{.balance = start, .currency = start_cm.value_or(Decimal{})};
  for (Row& row : in_date_order(layout, std::move(rows))) {
    // Stored before the row's own amount comes off: starting from 1000, rows of 300 and 500 get
    // 1000 and 700, and 200 is left.
    table.set(row, layout.balance, end.balance);
    end.balance -= row[layout.amount];
    if (start_cm) {
      table.set(row, layout.balance_cm, end.currency);
      end.currency -= row[layout.amount_cm];
    }
    end.last = row[layout.date];
    end.last_row = row;
  }
  return end;
}

// Amount and currency are picked column by column, so they may come from different rows, but the
// sign of the amount alone decides for both. Balances of -500 and -200 have -200 as the largest,
// which is below zero, so -500 is returned.
FullAmount full_amount(const std::vector<Row>& rows, const BalanceLayout& layout) {
  if (rows.empty()) return {};
  FullAmount largest{rows.front()[layout.balance], rows.front()[layout.balance_cm]};
  FullAmount smallest = largest;
  for (const Row& row : rows) {
    largest.amount = std::max(largest.amount, row[layout.balance]);
    largest.currency = std::max(largest.currency, row[layout.balance_cm]);
    smallest.amount = std::min(smallest.amount, row[layout.balance]);
    smallest.currency = std::min(smallest.currency, row[layout.balance_cm]);
  }
  return largest.amount < Decimal(0) ? smallest : largest;
}

// The rows of one deposit: its subsystem matched as a prefix, as the register has always done.
std::vector<Row> deposit_rows(const Table& fi_zaloh, Int deposit_id, std::string_view subsystem) {
  std::vector<Row> rows;
  for (const Row& row : fi_zaloh.find(fi_zaloh::ID_ZAL, deposit_id))
    if (text::starts_with(text::trim(row[fi_zaloh::subsystem_zal]), subsystem)) rows.push_back(row);
  return rows;
}

void copy_deposit_identity(Table& fi_zaloh, Row& to, const Row& from) {
  fi_zaloh.set(to, fi_zaloh::ucet, from[fi_zaloh::ucet]);
  fi_zaloh.set(to, fi_zaloh::strana, from[fi_zaloh::strana]);
  fi_zaloh.set(to, fi_zaloh::datum_zal, from[fi_zaloh::datum_zal]);
  fi_zaloh.set(to, fi_zaloh::subsystem_zal, from[fi_zaloh::subsystem_zal]);
  fi_zaloh.set(to, fi_zaloh::cis_zal, from[fi_zaloh::cis_zal]);
  fi_zaloh.set(to, fi_zaloh::id_zal, from[fi_zaloh::id_zal]);
  fi_zaloh.set(to, fi_zaloh::varib_zal, from[fi_zaloh::varib_zal]);
}

void release_deposit_application(Table& fi_zaloh, Int row_id, Int invoice_id) {
  std::optional<Row> application;
  for (const Row& row : fi_zaloh.find(fi_zaloh::XID_FAK, invoice_id))
    if (row[fi_zaloh::id_radku_fa] == row_id) {
      application = row;
      break;
    }
  if (!application) return;  // the row applied nothing: nothing to give back
  std::vector<Row> rows =
      deposit_rows(fi_zaloh, (*application)[fi_zaloh::id_zal], text::trim((*application)[fi_zaloh::subsystem_zal]));
  const Row identity = rows.front();
  // Must come before the removals and the walk: the row that holds the full amount may be the very
  // one released.
  const FullAmount full = full_amount(rows, deposit_register);

  std::vector<Row> kept;
  for (Row& row : rows) {
    const bool released = row[fi_zaloh::id_radku_fa] == row_id && row[fi_zaloh::id_fak] == invoice_id;
    // A row with nothing applied is the old open row. It goes too, or the remainder appended below
    // would stand twice.
    if (released || row[fi_zaloh::zapocteno].is_zero())
      fi_zaloh.remove(row);
    else
      kept.push_back(row);
  }
  const BalanceEnd end = carry_balance(fi_zaloh, deposit_register, std::move(kept), full.amount, full.currency);
  // With 300 and 500 applied to 1000, releasing the 300 walks the 500 from 1000 and leaves 500 for
  // the new open row.
  if (end.balance.is_zero()) return;
  Row free = fi_zaloh.append();
  copy_deposit_identity(fi_zaloh, free, identity);
  fi_zaloh.set(free, fi_zaloh::castka, end.balance);
  fi_zaloh.set(free, fi_zaloh::castka_cm, end.currency);
  fi_zaloh.set(free, fi_zaloh::datum_fak, end.last.plus_days(1));
}

}  // namespace dilna
