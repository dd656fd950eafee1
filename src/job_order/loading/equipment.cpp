// The order's equipment for the order form: the active catalogue items in the grid cursor and
// in the equipment list, the order's chosen items first.
#include "host/failure_paths.h"
#include "job_order/loading/steps.h"
#include "schema/order_extras.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna {
namespace {

constexpr std::size_t slot_count = 20;

// The order whose choice is read: a new order copying another's equipment reads that one's.
Text chosen_for(JobOrder& order) {
  if (order.active != nullptr)
    if (std::optional<NewOrderSource> source = order.active->oNovaZakazka(); source && source->iKopirovatVybavu == 1) {
      order.active->set_lZmenaDoplnku(true);
      return source->czak;
    }
  return order.s.order.czak;
}

// The catalogue's rows in the order the host set for it; record order when it set none.
RowRange in_current_order(const Table& catalogue) {
  const std::string& tag = catalogue.order();
  return tag.empty() ? catalogue.all() : catalogue.all(Tag(tag, FieldInfo{}));  // the table's own key parts
}

// Marks the order's chosen items, adding chosen inactive ones; the number of ids walked.
std::size_t mark_chosen(JobOrder& order, Table& grid, const Table* catalogue) {
  const Text chosen = chosen_for(order);  // the form learns of a copy whether or not choices are kept
  Table* choices = open_alias(order.context, adoplnky::table.name);
  if (choices == nullptr) return 0;
  const std::optional<Row> choice = choices->first(adoplnky::CZAK, chosen);
  if (!choice) return 0;
  std::array<EquipmentSlot, slot_count>& slots = order.s.order.header.zak_adopln;
  std::size_t walked = 0;
  for (; walked < slot_count; ++walked) {
    const Int id = (*choice)[adoplnky::d[walked]];
    if (id == 0) break;
    const std::optional<Row> item = catalogue ? catalogue->first(equipment_catalogue::D_ID, id) : std::nullopt;
    if (!item) continue;  // an item gone from the catalogue leaves its slot as it was
    std::optional<Row> listed = grid.first(cvybava::D_ID, id);
    Row row = listed ? *listed : grid.append(*item);
    grid.set(row, cvybava::vybrat, true);
    slots[walked] = {1, (*item)[equipment_catalogue::d_popis]};
  }
  return walked;
}

}  // namespace

void doplnky(JobOrder& order, const LoadRun* run) {
  std::array<EquipmentSlot, slot_count>& slots = order.s.order.header.zak_adopln;
  Table* grid = open_alias(order.context, cvybava::table.name);
  if (grid == nullptr) {
    slots = {};
  } else {
    for (Row row : grid->all()) grid->remove(row);
    Table* catalogue = open_alias(order.context, equipment_catalogue::table.name);
    std::size_t n = 0;
    if (catalogue != nullptr)
      for (const Row& item : in_current_order(*catalogue)) {
        if (!item[equipment_catalogue::d_aktivni]) continue;
        if (n == slot_count) break;
        grid->append(item);
        slots[n++].text = item[equipment_catalogue::d_popis];
      }
    std::size_t next = mark_chosen(order, *grid, catalogue);
    for (const Row& row : grid->all()) {
      if (row[cvybava::vybrat] || next >= slot_count) continue;
      slots[next++] = {0, row[cvybava::d_popis]};
    }
    grid->go_top();
  }
  const bool new_order = run != nullptr && run->tiStatus == 0;
  if (new_order && order.context.modules.common != nullptr && order.self != nullptr)
    if (std::unique_ptr<TabletValues> tablet = made_or_none([&] { return order.context.modules.common->zak_tablet(); }))
      (void)tablet->_load_values_accessories(*order.self);  // any answer: the list stands as read
}

}  // namespace dilna
