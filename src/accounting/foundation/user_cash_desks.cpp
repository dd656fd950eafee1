/*
 * Builds the current user's list of cash desks from the user table and the code list of desks. A
 * user in `all_desks_users` gets a desk for each code list row; for others the codes in their own
 * user row decide, and a user without such a row gets no desk. Both paths fill one local vector,
 * which is published in the members after the tables are closed.
 */
#include "accounting/foundation/user_cash_desks.h"

#include <algorithm>

#include "accounting/foundation/code_lists.h"
#include "accounting/foundation/own_tables.h"
#include "base/error.h"
#include "base/text.h"
#include "host/context.h"
#include "schema/code_lists.h"
#include "schema/ledger.h"

namespace dilna {
namespace {

// Text that is not a number gives 0, not an unset value, so an unset series marks a desk without a
// code list row.
std::optional<Int> series(const Text& value) {
  const std::optional<Decimal> number = Decimal::parse(text::trim(value));
  return number ? number->to_int() : Int{0};
}

UserCashDesk desk_of(Text code, const Row& row) {
  return {std::move(code), text::trim(row[ci_polo::nazev_po]), series(row[ci_polo::hod2]), series(row[ci_polo::hod3]),
          text::trim(row[ci_polo::hod1])};
}

// The codes of `cis_pok`: each piece that a comma ends; text after the last comma is ignored.
std::vector<Text> listed_codes(const Text& cis_pok) {
  // "1,2," and "1,2,3" both give the codes 1 and 2.
  std::vector<Text> pieces = text::split(cis_pok, ",");
  if (!pieces.empty()) pieces.pop_back();
  return pieces;
}

}  // namespace

bool seznam_pok::dej_pok_uziv() {
  OwnTables tables(context_);
  std::vector<UserCashDesk> desks;
  try {
    const Table& users = tables.open(po_user::table.name, Buffering::table_optimistic);
    const Table& code_lists = tables.open(ci_polo::table.name, Buffering::table_optimistic);
    const Int user = context_.goTC.uzi_id;
    if (std::find(std::begin(all_desks_users), std::end(all_desks_users), user) != std::end(all_desks_users)) {
      std::vector<Row> rows = code_list_rows(code_lists, code_list::cash_desks);
      // Desks follow the order of the records, not of their codes.
      std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.recno() < b.recno(); });
      for (const Row& row : rows) desks.push_back(desk_of(text::trim(row[ci_polo::cislo_po]), row));
    } else if (std::optional<Row> own = users.first(po_user::ID_USER, user)) {
      for (const Text& code : listed_codes((*own)[po_user::cis_pok])) {
        const std::optional<Row> row = code_list_row(code_lists, code_list::cash_desks, code);
        desks.push_back(row ? desk_of(code, *row) : UserCashDesk{.code = code});
      }
    }
  } catch (const Error& error) {
    // The error goes no further: desks collected before it are still published and counted.
    tables.record("seznam_pok", error);
  }
  tables.close_own();
  tables.close_database();
  // The count must be taken before the next line moves the vector away.
  _pocet_pok = static_cast<Int>(desks.size());
  _pokladny = desks.empty() ? std::vector<UserCashDesk>{UserCashDesk{}} : std::move(desks);
  return true;
}

}  // namespace dilna
