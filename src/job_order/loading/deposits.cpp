// The deposits of the loaded order, read anew for the bill: their sums, their lines on the
// bill, the foreign-currency ones, and the stored totals and tax bases of the order.
#include <fmt/format.h>

#include "application/filled_row.h"
#include "job_order/loading/steps.h"
#include "schema/job_orders.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna {
namespace {

constexpr Int deposit_section = 10;  // the bill's section of deposit lines
constexpr Int class_1_tax_base = 6, class_2_tax_base = 7;

// A deposit without a VAT amount counts whole, whatever its document says; one with VAT
// counts by its base, in the class of its rate.
bool without_vat(const DepositEntry& d) { return d.cast_dane.is_zero(); }

void add_to_sums(OrderHeader& h, const DepositEntry& d) {
  h.zak_zaloha += d.cast_sdph;
  if (without_vat(d)) {
    h.zak_nedanova_zaloha += d.cast_sdph;
    return;
  }
  h.zak_zakl_danove_zalohy += d.cast_zakl;
  const bool reduced = d.dph_proc > Decimal() && d.dph_proc < Decimal(18);
  (reduced ? h.zak_zakl_danove_zalohy_2 : h.zak_zakl_danove_zalohy_1) += d.cast_zakl;
}

void append_line(Table& lines, const Text& text, auto&& fill) {
  Row row = lines.append();
  lines.set(row, rekapitu::kod, deposit_section);
  lines.set(row, rekapitu::ctext, text);
  fill(row);
}

// The deposit lines of the bill: a heading, then one line per deposit without VAT and two per
// deposit with VAT (its tax base, then its total with the currency symbol).
void append_bill_lines(JobOrder& order, const std::vector<DepositEntry>& deposits) {
  Table* lines = open_alias(order.context, rekapiza::table.name);
  if (lines == nullptr || deposits.empty()) return;
  const Texts& texts = order.context.goLn;
  append_line(*lines, texts.PS("QOR230"), [](Row&) {});
  for (const DepositEntry& d : deposits) {
    const bool whole = without_vat(d);
    append_line(*lines, texts.PS(whole ? "QOR231" : "QOR232"), [&](Row& row) {
      lines->set(row, rekapitu::bpol, text::left(d.cis_dok, 10));
      lines->set(row, rekapitu::cdat, d.dat_vys.dmy());
      lines->set(row, rekapitu::ccena, whole ? d.cast_sdph : d.cast_zakl);
      lines->set(row, rekapitu::bpoz, text::left(d.subsystem, 6));
    });
    if (!whole) {
      const Text total = text::padded_left(d.cast_sdph.to_string(2), 12) + order.context.goTC.ccurrency_symbol;
      append_line(*lines, texts.PS("QOR233") + total, [](Row&) {});
    }
  }
}

// A tax base stored in the order's extra values, with the host's decimal separator (readers
// take either); a missing row is made only for a value.
void store_tax_base(const Context& context, Table& values, Int order_id, Int kind, const Decimal& amount) {
  const Text text = text::padded_left(text::replace_all(amount.to_string(4), ".", context.goTC.cnumber_point), 12);
  if (std::optional<Row> row = values.first(zak_values::RECTYPVAL, order_id, kind)) {
    values.set(*row, zak_values::zv_value, text);
    return;
  }
  if (amount.is_zero()) return;
  append_filled(values, [&](Row& row) {
    values.set(row, zak_values::rec_id, order_id);
    values.set(row, zak_values::zv_typ, kind);
    values.set(row, zak_values::zv_value, text);
  });
}

void update_order(JobOrder& order, Row* order_row) {
  const OrderHeader& h = order.s.order.header;
  Table* aozak = open_alias(order.context, aozak::table.name);
  if (aozak == nullptr) return;
  std::optional<Row> found;
  if (order_row == nullptr) found = aozak->first(aozak::CZAK, order.s.order.czak);
  if (Row* row = order_row != nullptr ? order_row : found ? &*found : nullptr) {
    if ((*row)[aozak::azaloha] != h.zak_zaloha || (*row)[aozak::azakdanzal] != h.zak_zakl_danove_zalohy ||
        (*row)[aozak::anedanzal] != h.zak_nedanova_zaloha) {
      aozak->set(*row, aozak::azaloha, h.zak_zaloha);
      aozak->set(*row, aozak::azakdanzal, h.zak_zakl_danove_zalohy);
      aozak->set(*row, aozak::anedanzal, h.zak_nedanova_zaloha);
      commit_order_row_unforced(order, *aozak, *row);
    }
  }
  if (Table* values = open_alias(order.context, zak_values::table.name)) {
    store_tax_base(order.context, *values, order.s.order.aozak_id, class_1_tax_base, h.zak_zakl_danove_zalohy_1);
    store_tax_base(order.context, *values, order.s.order.aozak_id, class_2_tax_base, h.zak_zakl_danove_zalohy_2);
  }
}

}  // namespace

Int nacti_zalohy(JobOrder& order, bool update, Row* order_row) {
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
  bool first_foreign = true;
  for (const DepositEntry& d : *deposits) {
    add_to_sums(h, d);
    if (d.cast_cm.is_zero()) continue;
    // The foreign-currency deposits of this read replace those of an earlier one.
    if (first_foreign) order.s.order.aZalohy_CM.emplace();
    first_foreign = false;
    order.s.order.aZalohy_CM->push_back(d);
  }
  append_bill_lines(order, *deposits);
  if (update) update_order(order, order_row);
  return static_cast<Int>(deposits->size());
}

}  // namespace dilna
