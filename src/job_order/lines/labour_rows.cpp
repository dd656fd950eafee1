// Labour positions in the documents: per mechanic share or whole, in per-unit or single-unit
// form.
#include "host/context.h"
#include "job_order/lines/document_rows.h"
#include "schema/job_orders.h"

namespace dilna {

namespace {

namespace a = aopozice;

// Categories priced from the end price rather than by the hour.
bool priced_from_end_price(Int category) {
  // These categories take the end price divided by the performance units. The others take the
  // hourly rate less the discount, so lnSleva is applied here to the hourly price only.
  return work_kind::subcontract(category) || category == work_kind::flat_price;
}

// The units one row bills and the mechanic whose cost centre it is booked to.
struct Share {
  Decimal units;
  Int mechanic = 0;
};

// Zero units add no share, so a position without units writes no row and leaves the run's row
// index alone. Negative units are kept.
std::vector<Share> shares_of(const Row& position, bool by_mechanic) {
  std::vector<Share> shares;
  if (!by_mechanic) {
    // The undivided position goes under its first mechanic, whatever the other two hold.
    if (!position[a::bskut].is_zero()) shares.push_back({position[a::bskut], position[a::bcmech1]});
    return shares;
  }
  const std::pair<const Field<Decimal>*, const Field<Int>*> mechanics[] = {
      {&a::bskut1, &a::bcmech1}, {&a::bskut2, &a::bcmech2}, {&a::bskut3, &a::bcmech3}};
  for (const auto& [units, mechanic] : mechanics)
    if (!position[*units].is_zero()) shares.push_back({position[*units], position[*mechanic]});
  return shares;
}

BilledLine share_line(const LineRun& r, const Row& position, const PositionPrices& prices, const Share& share) {
  const BillSettings& settings = r.settings();
  const Int category = position[a::bkods];
  const Decimal divisor = unit_or_one(prices.lnBvyx);
  // An end price of 1200 over 4 performance units gives 300 per unit, and an hourly rate of 500 at
  // 10 per cent discount gives 450.
  const Decimal price = priced_from_end_price(category) ? prices.lnBkcnplat / divisor
                                                        : prices.lnHods * (Decimal(1) - prices.lnSleva / Decimal(100));
  const Decimal u = share.units, k = prices.lnKulance, s = Decimal(prices.liKladneZaporne);
  // In this form the row shows one signed piece whose unit price holds the whole amount. With s of
  // 1 or -1 both forms multiply out to price * u * k: 300 for 2 units is either 2 at 300 or 1 at
  // 600.
  const bool single_unit = (settings.z_slevsum == 0 && !prices.lnSleva.is_zero()) ||
                           r.order.context.goTC.iNarodSpec == national_variant::slovak;
  const bool carries_purchase = settings.z_nakuppra == 0 && work_kind::subcontract(category);
  const Decimal unit_purchase = position[a::bmcn] / divisor;
  // Only the cash amount is rounded; the invoice unit price and its line object keep the full
  // precision.
  const Decimal amount = (price * u * k).money();
  const Text centre = r.mechanic_centre(share.mechanic);

  BilledLine line;
  line.name = text::rtrim(position[a::bpol]) + " " + text::rtrim(position[a::btext1]) + " " + position[a::btext2];
  line.unit = position[a::bmj];
  line.quantity = single_unit ? s : u * k;
  line.unit_price = single_unit ? price * u * k * s : price;
  line.cash_amount = amount;
  line.vat_rate = r.document_rate(static_cast<int>(position[a::typdph]));
  line.kind_code = prices.liCisloOperace;
  line.mechanic = share.mechanic;
  if (carries_purchase) {
    line.purchase_price = single_unit ? unit_purchase * u * k * s : unit_purchase;
    // The cash row's purchase total follows the share and the sign like its amount.
    line.purchase_total = unit_purchase * u * k;
    line.issue_slip = position[a::btext3];
  }
  line.non_tax = position[a::typdph] == 4;
  // The run's sign is already in k, so multiplying by s again takes it out. With a price of 300, 2
  // units and k and s both -1, this object holds 600 while the cash object holds -600.
  line.invoice_object = LineObject{.stredisko_mech = centre,
                                   .polozka_bezdph = price * u * k * s,
                                   .polozka_mnozstvi = u * k,
                                   .kategorie_prace = category};
  line.cash_object = LineObject{
      .stredisko_mech = centre, .polozka_bezdph = amount, .polozka_mnozstvi = u * k, .kategorie_prace = category};
  line.item_code = text::rtrim(position[a::bpol]);
  line.cash_item_code = position[a::bpol];
  line.item_id = position[a::id];
  line.discount = prices.lnSleva;
  line.related_document = work_kind::subcontract(category) ? text::rtrim(position[a::btext3]) : Text();
  return line;
}

}  // namespace

void rekapitu_zapis_pozici_do_uct_obj(LineRun& r, const Row& position, const PositionPrices& prices) {
  if (r.state().order.totals.lSmluvniCena) return;
  // When split by mechanic, the rows take their units from bskut1 to bskut3 and do not look at
  // bskut.
  for (const Share& share : shares_of(position, r.run.plRozpisMech))
    append_row_triple(r, share_line(r, position, prices, share));
}

}  // namespace dilna
