// The document rows taken from the finished bill: one row triple per labour line and per
// material line of REKAPITU, so that the documents carry the lines as the printed bill merges,
// groups and packs them. All labour rows come first, then all material rows, each in bill order.
#include <unordered_map>

#include "base/error.h"
#include "job_order/bill/bill_common.h"
#include "job_order/bill/bill_tables.h"
#include "job_order/bill/document_mode.h"
#include "job_order/lines/document_rows.h"
#include "job_order/loading/steps.h"
#include "schema/job_orders.h"
#include "schema/stock.h"
#include "schema/stock_orders.h"
#include "schema/warehouses.h"
#include "tables/table.h"

namespace dilna {

namespace {

namespace b = rekapitu;
namespace k = skarty;

bool is_labour_line(const Row& line) {
  return (line[b::kod] == bill_section::labour && line[b::nadpis] == bill_row::line) ||
         (line[b::kod] == bill_section::packages && line[b::nadpis] == bill_section::labour);
}

bool is_material_line(const Row& line) {
  return (line[b::kod] == bill_section::issued && line[b::nadpis] == bill_row::line) ||
         (line[b::kod] == bill_section::packages && line[b::nadpis] == bill_section::issued);
}

Decimal line_rate(const LineRun& r, const Row& line) {
  return r.state().order.header.zak_danova_do_ucta == 1 ? Decimal(line[b::cdph]) : Decimal();
}

BilledLine labour_row(const LineRun& r, const BillSettings& settings, const Row& line, Int kind) {
  const Decimal amount = line[b::ccena];
  const Decimal units = line[b::bskutsum] * line[b::kulc];
  const Decimal discount = line[b::bsleva];
  // A per-unit line without units has no unit price: it goes in single-unit form, whole.
  const bool single_unit = (settings.z_slevsum == 0 && !discount.is_zero()) ||
                           r.order.context.goTC.iNarodSpec == national_variant::slovak || units.is_zero();
  const Decimal quantity = single_unit ? Decimal(1) : units;
  const Int work = line[b::bkods];
  const Text code = text::rtrim(line[b::bpol]);
  const Text centre = r.mechanic_centre(line[b::bcmech1]);

  BilledLine row;
  row.name = code + " " + line[b::btext1];
  row.unit = line[b::cmj];
  row.quantity = quantity;
  row.unit_price = amount / quantity;
  row.cash_amount = amount;
  row.vat_rate = line_rate(r, line);
  row.kind_code = kind;
  row.mechanic = line[b::bcmech1];
  if (work_kind::subcontract(work) && settings.z_nakuppra == 0) {
    row.purchase_price = line[b::bmcn] / quantity;
    row.purchase_total = line[b::bmcn];
    row.issue_slip = line[b::btext3];
  }
  row.non_tax = line[b::typdph] == 4;
  const LineObject object{
      .stredisko_mech = centre, .polozka_bezdph = amount, .polozka_mnozstvi = units, .kategorie_prace = work};
  row.invoice_object = object;
  row.cash_object = object;
  row.item_code = code;
  row.cash_item_code = code;
  row.item_id = line[b::id];
  row.discount = discount;
  row.related_document = work_kind::subcontract(work) ? text::rtrim(line[b::btext3]) : Text();
  return row;
}

void labour_pass(LineRun& r, const Table& bill) {
  JobOrder& order = r.order;
  const BillSettings& settings = r.settings();
  for (const Row& line : bill.all()) {
    if (line[b::bkods] == work_kind::small_material_surcharge || !is_labour_line(line)) continue;
    if (line[b::kulc].is_zero()) continue;
    const Int kind = labour_item_kind(order.context, r.run.settings, line[b::bkods], line[b::skupina]);
    order.s.bill.iCisloOperace = static_cast<int>(kind);
    append_row_triple(r, labour_row(r, settings, line, kind));
  }
}

// What the material pass reads of a line's movement: its share and unit price for this order.
struct MovementPrice {
  Decimal share, unit_price;
};

MovementPrice price_for_order(const LineRun& r, const Row& movement) {
  if (text::equal_trimmed(movement[k::czak], r.state().order.czak)) return {movement[k::kulcc], movement[k::skcenac]};
  // A movement of the parent: the fields of the order's slot; an order without one takes none.
  if (r.run.slot == 0) return {};
  const MovementSlotFields& fields = movement_slot(r.run.slot);
  return {movement[*fields.share], movement[*fields.net_price]};
}

BilledLine material_row(const LineRun& r, const BillSettings& settings, const Row& line, const Row& movement,
                        Int kind) {
  const Context& context = r.order.context;
  const std::optional<Row> card = [&]() -> std::optional<Row> {
    Table* cards = open_alias(context, sklad::table.name);
    return cards ? cards->first(sklad::POLOZ_ID, movement[k::poloz_id]) : std::nullopt;
  }();
  const std::optional<Row> warehouse = [&]() -> std::optional<Row> {
    Table* warehouses = open_alias(context, sklady::table.name);
    return warehouses ? warehouses->first(sklady::SKLAD_ID, movement[k::sklad_id]) : std::nullopt;
  }();
  const MovementPrice price = price_for_order(r, movement);
  const Decimal s = Decimal(r.sign());
  const Decimal f = price.share * s;
  const Decimal amount = line[b::ccena];
  const Decimal quantity = line[b::spocet];
  const Decimal discount = line[b::bsleva];
  const bool single_unit = settings.z_slevsum == 0 && !discount.is_zero();
  const bool costed = !warehouse || (*warehouse)[sklady::sk_zauct] == 0;
  const Text centre = r.mechanic_centre(movement[k::bmech]);
  const Text code = text::rtrim(movement[k::sjkpov]);

  BilledLine row;
  row.name = code + " " + movement[k::snazev];
  row.unit = movement[k::sjedno];
  row.quantity = single_unit ? s : quantity;
  row.unit_price = single_unit ? amount * s : amount / unit_or_one(quantity);
  row.cash_amount = amount;
  row.vat_rate = line_rate(r, line);
  row.cost_centre = warehouse ? (*warehouse)[sklady::stred_id] : Text();
  row.account = card ? (*card)[sklad::sucet] + (*card)[sklad::sanal] : Text();
  row.kind_code = kind;
  row.mechanic = movement[k::bmech];
  if (costed) {
    // The purchase value of the whole line, signed like its quantity.
    row.purchase_price = line[b::scena_mnoz] * f * s;
    row.purchase_total = row.purchase_price;
    row.issue_slip = movement[k::c_dokl];
  }
  row.warehouse = movement[k::sklad_id];
  row.non_tax = movement[k::typdph] == 4;
  row.price_flag = price_flag::purchase_price_is_total;
  row.invoice_object = LineObject{.stredisko_mech = centre, .polozka_bezdph = amount * s, .polozka_mnozstvi = quantity};
  row.cash_object = LineObject{.stredisko_mech = centre, .polozka_bezdph = amount, .polozka_mnozstvi = quantity.abs()};
  row.item_code = code;
  row.cash_item_code = code;
  row.item_id = movement[k::id];
  row.discount = discount;
  row.related_document = text::rtrim(movement[k::cvyd]);
  // The cash row converts the bill's amount, also when the item-level VAT recomputes it.
  row.cash_currency_base = amount;
  if (r.state().host.lDph_polozkove) {
    const Decimal taxed = (quantity * price.unit_price * f).rounded(4, Rounding::half_away_from_zero).money();
    add_cash_item_vat(r.state(), movement[k::typdph], taxed, price.unit_price * f, quantity, row);
  }
  return row;
}

// The run's movements by id, the first of each id from the top, read once for the pass.
std::unordered_map<Int, Row> movements_by_id(const BillRun& run) {
  std::unordered_map<Int, Row> movements;
  if (run.movements != nullptr)
    for (const Row& movement : run.movements->all()) movements.try_emplace(movement[k::id], movement);
  return movements;
}

void material_pass(LineRun& r, const Table& bill) {
  JobOrder& order = r.order;
  const BillSettings& settings = r.settings();
  const std::unordered_map<Int, Row> movements = movements_by_id(r.run);
  for (const Row& line : bill.all()) {
    if (!is_material_line(line) || line[b::kulc].is_zero()) continue;
    const auto found = movements.find(line[b::id]);
    if (found == movements.end()) continue;
    const Row& movement = found->second;
    const Int kind = material_item_kind(order.context, movement[k::sklad_id], movement[k::skupina]);
    order.s.bill.iCisloOperace = static_cast<int>(kind);
    append_row_triple(r, material_row(r, settings, line, movement, kind));
  }
}

}  // namespace

void ucto_podle_rekapitu(JobOrder& order, BillRun& run) {
  if (order.s.order.totals.lSmluvniCena || run.bill == nullptr || run.documents == nullptr) return;
  LineRun lines{order, run, *run.documents};
  // Look-ups ignore the bill's filter, so the host's filter stays as it is.
  labour_pass(lines, *run.bill);
  material_pass(lines, *run.bill);
}

}  // namespace dilna
