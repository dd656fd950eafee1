// Orders related through share slots: whether a shared operation touches a closed related
// order, and the slot under which a derived order hangs at its parent.
#include "job_order/loading/steps.h"
#include "schema/job_orders.h"
#include "schema/settings.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna {
namespace {

// Index n holds the field for slot n + 1, so czak1 at index 0 is slot "1".
const Field<Text>* const derived_numbers[] = {&aozak::czak1, &aozak::czak2, &aozak::czak3,
                                              &aozak::czak4, &aozak::czak5, &aozak::czak6};

Table& orders(JobOrder& order) { return order.context.data->table(aozak::table.name); }

std::optional<Row> order_named(JobOrder& order, const Text& czak) {
  // An unused slot holds a blank number and names no order, so it is never looked up and counts as
  // open in is_closed.
  if (text::trim(czak).empty()) return std::nullopt;
  return orders(order).first(aozak::CZAK, czak);
}

// Invoiced, or completed where completion closes an order; an order not found is open.
bool is_closed(JobOrder& order, const Text& czak) {
  const std::optional<Row> row = order_named(order, czak);
  if (!row) return false;
  if (!(*row)[aozak::adatfa].empty()) return true;
  // A completion date alone closes the order only while z_ukonzak is above 0; an invoice date
  // closes it whatever the setting.
  return !(*row)[aozak::adatuk].empty() && general_flag(order.context, zakazky::z_ukonzak) > 0;
}

// The slot ("1" to "6") whose number in a parent's row is the derived order; empty for none.
Text slot_in_parent(JobOrder& order, const Text& parent, const Text& derived) {
  const std::optional<Row> row = order_named(order, parent);
  if (!row) return {};
  for (std::size_t n = 0; n < 6; ++n)
    if (text::equal_trimmed((*row)[*derived_numbers[n]], derived)) return std::to_string(n + 1);
  return {};
}

Text stored_slot(JobOrder& order, const Text& derived) {
  const std::optional<Row> row = order_named(order, derived);
  return row ? text::trim((*row)[aozak::atypr]) : Text();
}

// The first closed derived order among the slots the operation shares, `skip` aside.
bool shares_a_closed_slot(JobOrder& order, const SharedOperation& operation, const Row& owner, int skip) {
  for (int n = 1; n <= 6; ++n) {
    // Slots count from 1 and shares from index 0. A share of 0 means nothing was moved to that
    // slot, so the state of its order does not matter. A skip of 0 matches no slot, so all six are
    // examined.
    if (n == skip || operation.kulc[static_cast<std::size_t>(n - 1)] <= Decimal()) continue;
    if (is_closed(order, owner[*derived_numbers[n - 1]])) return true;
  }
  return false;
}

}  // namespace

bool pribuzna_zakazka_uzavrena(JobOrder& order, std::string_view kind, const SharedOperation& operation) {
  if (kind != "P" && kind != "S") return false;
  const Row own = orders(order).current();
  // Written on this order, the operation can only have been shared out to its own derived orders.
  // With kulcc 0.6 and 0.4 in kulc[1], the order named in czak2 is checked; with kulcc 1 none is.
  if (text::equal_trimmed(operation.czak, own[aozak::czak])) {
    return operation.kulcc < Decimal(1) && shares_a_closed_slot(order, operation, own, 0);
  }
  const Text parent = own[aozak::czakr];
  const Text slot_text = text::trim(own[aozak::atypr]);
  // Exactly one character from "1" to "6" counts: "3" gives 3, while an empty text, "7" or "12"
  // gives 0 and ends the check with false.
  const int slot = slot_text.size() == 1 && slot_text[0] >= '1' && slot_text[0] <= '6' ? slot_text[0] - '0' : 0;
  if (slot == 0) return false;
  if (operation.kulc[static_cast<std::size_t>(slot - 1)] >= Decimal(1)) return false;  // wholly moved here
  if (operation.kulcc > Decimal() && is_closed(order, parent)) return true;
  const std::optional<Row> parent_row = order_named(order, parent);
  // The sibling orders are named only in the parent's row; this order's own slot is skipped.
  return parent_row && shares_a_closed_slot(order, operation, *parent_row, slot);
}

Text poradi_odvozene(JobOrder& order, const Text& parent, const Text& derived) {
  std::vector<DerivedOrder>& known = order.s.oOdvozeneZakazky;
  const auto is_parent = [&](const DerivedOrder& d) { return d.cZnak == "C" && text::equal_trimmed(d.czak, parent); };
  // The list serves one parent at a time, marked by the "C" entry. Another parent, or an empty
  // list, starts it afresh, since slots found under one parent mean nothing under the next.
  if (std::none_of(known.begin(), known.end(), is_parent)) known = {DerivedOrder{parent, "C"}};
  for (const DerivedOrder& d : known)
    if (d.cZnak != "C" && text::equal_trimmed(d.czak, derived)) return d.cZnak;
  const OrderReset& o = order.s.order;
  Text answer;
  // The loaded order's own state is asked before the tables, whether it is the parent or the
  // derived order.
  if (text::equal_trimmed(o.czak, parent)) {
    for (std::size_t n = 0; n < 6 && answer.empty(); ++n)
      if (text::equal_trimmed(o.header.related[n].zak_souvis, derived)) answer = std::to_string(n + 1);
    if (answer.empty()) answer = stored_slot(order, derived);
  } else if (text::equal_trimmed(o.czak, derived)) {
    answer = text::trim(o.header.zak_typ_v_rodici);
    if (answer.empty()) answer = slot_in_parent(order, parent, derived);
  } else {
    answer = stored_slot(order, derived);
    if (answer.empty()) answer = slot_in_parent(order, parent, derived);
  }
  // Only a slot that was found is remembered, so a failed search is repeated at the next call.
  if (!answer.empty()) known.push_back({derived, answer});
  return answer;
}

}  // namespace dilna
