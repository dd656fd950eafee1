// The deposits of the loaded order, read anew for the bill.
#include "job_order/loading/steps.h"
#include "schema/job_orders.h"
#include "tables/table.h"

namespace dilna {

Int nacti_zalohy(JobOrder& order, bool update_order) {
  OrderHeader& h = order.s.order.header;
  order.s.order.work.lNenactena_zaloha = false;
  h.zak_zaloha = h.zak_zakl_danove_zalohy = h.zak_zakl_danove_zalohy_1 = h.zak_zakl_danove_zalohy_2 =
      h.zak_nedanova_zaloha = Decimal();
  if (order.oZal == nullptr || !order.oZal->dej_vystavene_zalohy(106, order.s.order.czak, 2)) {
    order.s.order.work.lNenactena_zaloha = true;
    return 0;
  }
  const auto* deposits = std::get_if<std::vector<DepositEntry>>(&order.oZal->pVysledek);
  if (deposits == nullptr) {
    order.s.order.work.lNenactena_zaloha = true;
    return 0;
  }
  for (const DepositEntry& d : *deposits) {
    h.zak_zaloha += d.cast_sdph;
    if (text::trim(d.dan_udaj) == "N") {
      h.zak_nedanova_zaloha += d.cast_sdph;
    } else {
      h.zak_zakl_danove_zalohy += d.cast_zakl;
      (d.dph_proc > Decimal() && d.dph_proc < Decimal(18) ? h.zak_zakl_danove_zalohy_2 : h.zak_zakl_danove_zalohy_1) +=
          d.cast_zakl;
    }
  }
  if (update_order)
    if (Table* aozak = open_alias(order.context, "aozak"))
      if (std::optional<Row> row = aozak->first(aozak::CZAK, order.s.order.czak)) {
        if ((*row)[aozak::azaloha] != h.zak_zaloha || (*row)[aozak::azakdanzal] != h.zak_zakl_danove_zalohy ||
            (*row)[aozak::anedanzal] != h.zak_nedanova_zaloha) {
          aozak->set(*row, aozak::azaloha, h.zak_zaloha);
          aozak->set(*row, aozak::azakdanzal, h.zak_zakl_danove_zalohy);
          aozak->set(*row, aozak::anedanzal, h.zak_nedanova_zaloha);
          commit_order_row(order, *aozak);
        }
      }
  return static_cast<Int>(deposits->size());
}

}  // namespace dilna
