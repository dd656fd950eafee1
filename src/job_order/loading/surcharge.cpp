// The order's small-material surcharge position among its labour positions, kept in step
// with the surcharge of the last bill.
#include "application/record_ids.h"
#include "job_order/loading/steps.h"
#include "schema/job_orders.h"
#include "schema/settings.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna {
namespace {

constexpr Int surcharge_kind = 97;
const Text surcharge_item =
    "\xCB\x99"
    "DJM";  // the dot above, then "DJM"
const Text detached = "ZRUSENO";

// The values a new or changed surcharge position carries.
void write_values(JobOrder& order, Table& positions, Row& row, const Decimal& value) {
  const Context& context = order.context;
  positions.set(row, aopozice::bpol, surcharge_item);
  positions.set(row, aopozice::bvyx, Decimal(1));
  positions.set(row, aopozice::bhodm, Decimal(1));
  positions.set(row, aopozice::bhodc, Decimal(1));
  positions.set(row, aopozice::bskut, value);
  positions.set(row, aopozice::bskut1, value);
  positions.set(row, aopozice::bscnc, value);
  positions.set(row, aopozice::bmcn, value);
  positions.set(row, aopozice::bkcnc, value);
  positions.set(row, aopozice::bcmech1, general_flag(context, zakazky::z_djmmech));
  positions.set(row, aopozice::bdatum1, context.clock.local_now().date());
  positions.set(row, aopozice::bmj, Text("x"));
  positions.set(row, aopozice::btext1, context.goLn.PS("QOR296"));
  positions.set(row, aopozice::kulcc, Decimal(1));
}

}  // namespace

void napln_djm(JobOrder& order) {
  Context& context = order.context;
  Table& positions = context.data->table(aopozice::table.name);
  Table& aozak = context.data->table(aozak::table.name);
  const Text czak = aozak.current()[aozak::czak];
  std::optional<Row> position = positions.first(aopozice::CZAKBKODS, czak, surcharge_kind);
  const Decimal carried = position ? (*position)[aopozice::bscnc] : Decimal();
  const BillTotals& totals = order.s.order.totals;
  // The labour total of the last bill holds the position itself, so its amount leaves the base.
  const Decimal value = hodnota_djm(context, totals.maro.predslevou, totals.prac.predslevou - carried);
  if (position) {
    if (value.is_zero()) {
      positions.set(*position, aopozice::czak, detached);  // the row stays, detached from the order
    } else if (value != carried) {
      write_values(order, positions, *position, value);
      positions.set(*position, aopozice::typdph, Int{1});
    }
  } else if (!value.is_zero()) {
    Row row = positions.append();
    positions.set(row, aopozice::czak, czak);
    positions.set(row, aopozice::bkods, surcharge_kind);
    write_values(order, positions, row, value);
    const Int vat_type = order.s.order.header.zak_typdph_djm;
    positions.set(row, aopozice::typdph, vat_type == 0 ? Int{1} : vat_type);
    const Int id = ZZID(context);
    if (id != 0) positions.set(row, aopozice::id, id);
  }
  order.s.order.header.zak_djm = value;
  context.data->select(aopozice::table.name);
}

}  // namespace dilna
