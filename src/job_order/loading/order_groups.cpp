// The order form's list of order groups: which groups the order belongs to, and which may be
// offered for it.
#include "job_order/loading/steps.h"
#include "schema/job_orders.h"
#include "schema/order_extras.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna {
namespace {

// On a group's row this value fits whatever brand the order has; in the order's header it makes
// the vehicle's own brand count instead.
constexpr Int every_brand = 999999;

// What a group must fit to be offered; taken when the filter is set.
struct OfferedFor {
  Int character = 0;
  Text kind, variant;
  Int brand = 0;
  // A blank character, kind or variant on the group sets no condition; the brand has no such blank
  // and must be equal or every_brand.
  bool fits(const Row& group) const {
    const Text wanted = text::trim(group[cSkupinyZakazek::charakter]);
    if (!wanted.empty() && Decimal::parse(wanted).value_or(Decimal()) != Decimal(character)) return false;
    const Text k = text::trim(group[cSkupinyZakazek::dzk_id]), v = text::trim(group[cSkupinyZakazek::tzk_id]);
    if (!k.empty() && k != text::trim(kind)) return false;
    if (!v.empty() && v != text::trim(variant)) return false;
    const Int b = group[cSkupinyZakazek::znac_id];
    if (b != every_brand && b != brand) return false;
    // A cancelled group stays only while the order belongs to it.
    return group[cSkupinyZakazek::zruseno] == 0 || group[cSkupinyZakazek::zaradit];
  }
};

// All marks are cleared first, so an early return leaves the order in no group. The caller must
// have checked that order.active is set.
void mark_default_group(JobOrder& order, Table& groups) {
  for (Row row : groups.all()) groups.set(row, cSkupinyZakazek::zaradit, false);
  const Int group = order.s.oVzk[vzk::kat_kod];
  if (order.s.oVzk[vzk::skup_defa] != 1 || group <= 0) return;
  for (Row row : groups.all())
    if (row[cSkupinyZakazek::kat_kod] == group) groups.set(row, cSkupinyZakazek::zaradit, true);
  order.active->set_lZmenaSkupin(true);
}

// When the table of stored groups is not open, every mark is cleared.
void mark_stored_groups(JobOrder& order, Table& groups) {
  const Table* stored = open_alias(order.context, askupiny::table.name);
  for (Row row : groups.all()) {
    const bool belongs =
        stored != nullptr &&
        stored->first(askupiny::CZAKSKUP, order.s.order.czak, row[cSkupinyZakazek::kat_kod]).has_value();
    groups.set(row, cSkupinyZakazek::zaradit, belongs);
  }
}

}  // namespace

void skupiny(JobOrder& order) {
  Table* groups = open_alias(order.context, cSkupinyZakazek::table.name);
  if (groups == nullptr || order.holder == nullptr || !text::equal_ignoring_case(order.holder->name(), "FRMZAKAZKY"))
    return;
  // Lifted before the marking, so that groups hidden by an earlier call's filter get fresh marks
  // too.
  groups->set_filter({});
  const bool new_order = order.active != nullptr && order.active->ident_oblast() == "TVORBA ZAKAZKY";
  if (new_order)
    mark_default_group(order, *groups);
  else
    mark_stored_groups(order, *groups);
  const OrderReset& o = order.s.order;
  // With 999999 in the header and 12 on the vehicle, groups are matched against 12.
  const Int brand = o.header.zak_znacka_id == every_brand ? o.vehicle.v_znacka_id : o.header.zak_znacka_id;
  const OfferedFor offered{order.context.data->table(aozak::table.name).current()[aozak::tzk_tzk],
                           order.s.prepared.dzk_id, order.s.prepared.tzk_id, brand};
  // Set after the marking, because fits reads zaradit for cancelled groups. The lambda holds its
  // own copy of offered, which outlives this call; later changes to the order need another call.
  groups->set_filter([offered](const Row& row) { return offered.fits(row); });
  groups->go_top();
}

}  // namespace dilna
