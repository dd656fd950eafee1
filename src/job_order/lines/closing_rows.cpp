// The rows that complete a closing bill: the surcharge, the taxed part of the rounding, the
// exchange difference of foreign-currency deposits, the contract price and the text row of a
// bill without rows.
#include <algorithm>

#include "host/context.h"
#include "job_order/lines/document_rows.h"
#include "schema/line_sources.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna {

namespace {

// Bit of z_flags: the surcharge applies to orders of type 5 too.
constexpr int surcharge_on_type_5 = 23;

// A row of the order's own that is neither labour nor material: no unit, no item code.
BilledLine closing_line(Text name, const Decimal& quantity, const Decimal& price, const Decimal& cash_amount) {
  BilledLine line;
  line.name = std::move(name);
  line.unit = Text();
  line.quantity = quantity;
  line.unit_price = price;
  line.cash_amount = cash_amount;
  // Warehouse 0 and internal_without_details are common to these rows; the caller still has to set
  // the VAT rate, the non-tax mark and the kind code where they apply.
  line.warehouse = 0;
  line.internal_without_details = true;
  return line;
}

}  // namespace

void zauct_djm(LineRun& r) {
  const JobOrderState& s = r.state();
  const OrderHeader& h = s.order.header;
  const BillSettings& settings = r.settings();
  if (s.order.totals.lSmluvniCena || h.zak_djm.is_zero()) return;
  // Type 1 orders get the surcharge row unconditionally, type 5 only when bit 23 is set, and other
  // types never.
  if (!(h.zak_typ == 1 || (h.zak_typ == 5 && settings.flag(surcharge_on_type_5)))) return;
  const Decimal sign = Decimal(r.sign());
  // The sign stands on both quantity and price, so their product is the surcharge as stored: for a
  // sign of -1 and a surcharge of 50, -1 times -50 is 50, the same as the cash amount.
  BilledLine line = closing_line(r.order.context.goLn.PS("QOR295"), sign, h.zak_djm * sign, h.zak_djm);
  line.vat_rate = r.document_rate(h.zak_typdph_djm);
  line.non_tax = h.zak_typdph_djm == 4;
  line.kind_code = item_kind::surcharge;
  line.mechanic = settings.z_djmmech;
  append_row_triple(r, line);
}

void zauct_zaokrouhleni(LineRun& r) {
  const JobOrderState& s = r.state();
  const int vat_class = s.rounding_vat.iTypDPH_ze_zaokrouhleni;
  const Decimal rounding = s.order.totals.zaokrouhleni;
  // Only rounding taxed in class 1 or 2 becomes a row here. The difference comes from
  // rekapitu_zaro, which therefore has to run first.
  if (s.order.totals.lSmluvniCena || rounding.is_zero() || (vat_class != 1 && vat_class != 2)) return;
  // The rounding includes its VAT, and the row needs the net part: 0.40 with 0.07 of VAT gives a
  // net of 0.33.
  const Decimal net = rounding - s.rounding_vat.yDPH_ze_zaohrouhleni;
  BilledLine line = closing_line(r.order.context.goLn.PS("1061293"), 1, net, net);
  line.vat_rate = r.document_rate(vat_class);
  line.non_tax = false;
  line.kind_code = item_kind::rounding;
  line.cash_kind_code = item_kind::surcharge;
  append_row_triple(r, line);
}

void zauct_kurzovy_rozdil_zalohy(LineRun& r) {
  JobOrderState& s = r.order.s;
  // The foreign-currency deposits of the order's last deposit read: the bill's own read, as
  // the bill clears the order first, or none.
  const std::optional<std::vector<DepositEntry>>& in_currency = s.order.aZalohy_CM;
  if (!s.currency.me_cizi || s.order.header.zak_zaloha.is_zero() || !in_currency || in_currency->empty()) return;
  // Must precede the loop, which values every deposit at the order's rate.
  require_exchange_rate(s);
  Decimal at_own_rates, at_order_rate;
  for (const DepositEntry& deposit : *in_currency) {
    // A rate applies to a number of currency units, hence the division. A deposit of 100 paid at
    // 25.00 per 1 is worth 2500; at an order rate of 24.50 it is worth 2450, so the difference is
    // -50.
    at_own_rates += deposit.cast_cm * deposit.kurz / unit_or_one(Decimal(deposit.jednotka));
    at_order_rate += deposit.cast_cm * s.currency.me_kurz / unit_or_one(s.currency.me_jedn);
  }
  const Decimal difference = at_order_rate - at_own_rates;
  if (difference.is_zero()) return;
  s.order.xZalohy_CM = true;
  s.order.totals.yKurzovy_rozdil = difference;
  // Added straight to the final totals without the run's sign, which only the row below gets.
  // rekapitu_zaro assigns this amount afresh, so it must run before this step, and a second call
  // here would add the difference again.
  s.order.totals.zaro.posleve_of(VatClass::none) += difference;
  const Decimal amount = difference * Decimal(r.sign());
  BilledLine line = closing_line("Kurzový rozdíl", 1, amount, amount);
  line.non_tax = true;
  line.kind_code = item_kind::deposit_exchange_difference;
  line.currency = CurrencyColumns::given;
  // The difference exists only in home currency, so the currency, rate and VAT columns are given
  // as zero.
  line.currency_amount = line.exchange_rate = line.vat_amount = line.cash_currency_amount = Decimal();
  append_row_triple(r, line);
}

void smluvni_cena_zapis_do_uct_obj(LineRun& r) {
  const JobOrderState& s = r.state();
  // Works only under a contract price, the very case in which zauct_djm and zauct_zaokrouhleni
  // write nothing, so the contract rows stand in place of theirs.
  if (!s.order.totals.lSmluvniCena || r.order.context.data == nullptr) return;
  DataSession& session = *r.order.context.data;
  const Table* prices = session.find(zak_smlc::table.name);
  if (prices == nullptr) return;
  Int mechanic = 0;
  if (s.host.lUsedCmechanici)
    if (Table* mechanics = session.find(cmechanici::table.name)) {
      // Takes the first row of the mechanics table and moves that table's current row to the top.
      // Without the table the mechanic stays 0, and all contract rows share the one value and its
      // centre.
      mechanics->go_top();
      mechanic = mechanics->current()[cmechanici::zak_os_cislo];
    }
  const Text centre = r.mechanic_centre(mechanic);
  std::vector<Row> rows;
  for (const Row& row : prices->find(zak_smlc::CZAK, s.order.czak))
    if (row[zak_smlc::zm_radek] != 0) rows.push_back(row);
  // Sorts copies, so the table keeps its order, and rows with equal numbers stay as found. Rows
  // numbered 3, 1, 0, 1 come out as 1, 1, 3, since 0 was left out above.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const Row& a, const Row& b) { return a[zak_smlc::zm_radek] < b[zak_smlc::zm_radek]; });
  for (const Row& row : rows) {
    BilledLine line;
    line.name = text::rtrim(row[zak_smlc::zm_kod]) + " " + text::rtrim(row[zak_smlc::zm_popis]);
    line.unit = "x";
    line.quantity = 1;
    // Contract prices stay as agreed, also in a negative bill.
    line.unit_price = row[zak_smlc::zm_cena];
    // Only the cash amount is rounded to cents; the unit price keeps all its decimals.
    line.cash_amount = row[zak_smlc::zm_cena].money();
    line.vat_rate = r.document_rate(static_cast<int>(row[zak_smlc::zm_typdph]));
    line.kind_code = row[zak_smlc::zm_kodoper];
    line.mechanic = mechanic;
    line.non_tax = false;
    line.invoice_object = LineObject{.stredisko_mech = centre};
    line.cash_object = LineObject{.stredisko_mech = centre};
    line.item_code = text::rtrim(row[zak_smlc::zm_kod]);
    line.cash_item_code = row[zak_smlc::zm_kod];
    line.item_id = row[zak_smlc::zm_id];
    line.discount = Decimal();
    line.related_document = Text();
    append_row_triple(r, line);
  }
}

void write_no_item_row(LineRun& r) {
  // Relies on the run's row count, so it belongs after the steps that append rows.
  if (r.run.liPocetVyfa != 0) return;
  InvoiceLine row;
  row.kind = LineKind::text;
  row.name = "Žádná položka ";
  for (std::vector<InvoiceLine>* lines : {&r.documents.invoice._polozky, &r.documents.internal._polozky}) {
    // An empty list first gets one slot; in a list that already has entries the first one is
    // overwritten.
    if (lines->empty()) lines->resize(1);
    lines->front() = row;
  }
}

}  // namespace dilna
