// The closing arithmetic of the bill. Class amounts keep 4 decimals until a total is written;
// each VAT that goes into the final totals is rounded to cents.
#include "job_order/bill/totals.h"

#include "host/vat.h"
#include "job_order/bill/bill_common.h"
#include "job_order/bill/bill_tables.h"
#include "job_order/bill/cash_rounding.h"
#include "job_order/bill/document_mode.h"
#include "job_order/loading/steps.h"
#include "schema/job_orders.h"
#include "schema/stock_orders.h"
#include "tables/table.h"

namespace dilna {

namespace {

constexpr std::array taxed_classes = {VatClass::basic, VatClass::reduced, VatClass::second_reduced};
constexpr std::array all_classes = {VatClass::basic, VatClass::reduced, VatClass::none, VatClass::second_reduced};

// Gives the type number that urci_sazbu_dph expects for a class. Type 4 is the fallback as well as
// the number for none, so a class added to VatClass would get 4 until it has its own case here.
int vat_type_of(VatClass c) {
  return c == VatClass::basic ? 1 : c == VatClass::reduced ? 2 : c == VatClass::second_reduced ? 5 : 4;
}

// The VAT of a net amount at a type's rate, by the host's VAT rounding, in cents.
Decimal vat_of(const JobOrder& order, const Decimal& net, int type) {
  const TechnicalContext& tc = order.context.goTC;
  return cdph{}.dph(net, urci_sazbu_dph(order.s, type), vat_method::from_net, tc.idph_zaok, tc.idph_desm).money();
}

}  // namespace

// Resets the three sums before adding, so it can be repeated after class amounts change. It leaves
// dan_sum alone: a caller that changes the VAT of a class has to bring that sum up to date itself.
void sum_classes(TotalsFamily& family) {
  family.predslevou = family.sleva_sum = family.posleve_sum = Decimal();
  for (VatClass c : all_classes) {
    family.predslevou += family.zakl_of(c);
    family.sleva_sum += family.sleva_of(c);
    family.posleve_sum += family.posleve_of(c);
  }
}

TotalsFamily add_families(const TotalsFamily& x, const TotalsFamily& y) {
  TotalsFamily sum;
  for (std::size_t c = 0; c < 4; ++c) {
    sum.zakl[c] = x.zakl[c] + y.zakl[c];
    sum.sleva[c] = x.sleva[c] + y.sleva[c];
    sum.posleve[c] = x.posleve[c] + y.posleve[c];
    sum.dan[c] = x.dan[c] + y.dan[c];
  }
  sum_classes(sum);
  // The VAT sum comes from the two inputs' own sums, not from the classes just added, so both
  // inputs need a valid dan_sum beforehand.
  sum.dan_sum = x.dan_sum + y.dan_sum;
  return sum;
}

void rekapitu_finalni_hodnoty(JobOrder& order) {
  JobOrderState& s = order.s;
  BillTotals& t = s.order.totals;
  // The order matters: maro reads the reob built here. Material goes into both maro and zaka, so
  // those two overlap and must not be added together; the final totals use zaka plus reob.
  t.reob = add_families(t.reze, t.obje);
  t.maro = add_families(t.mate, t.reob);
  t.zaka = add_families(t.mate, t.prac);
  // Without per-line VAT the summed section VAT is replaced by one calculation on the class total,
  // left unrounded: 1000.50 at 21 % gives 210.105. With per-line VAT the sections' sums stand.
  if (!s.host.lDph_polozkove)
    for (VatClass c : taxed_classes) t.zaka.dan_of(c) = t.zaka.posleve_of(c) * urci_sazbu_dph(s, vat_type_of(c)) / 100;
  t.zaka.dan_sum =
      t.zaka.dan_of(VatClass::basic) + t.zaka.dan_of(VatClass::reduced) + t.zaka.dan_of(VatClass::second_reduced);
}

bool zapocitej_financni_polozky(JobOrder& order, BillRun& run) {
  Table* items = open_alias(order.context, zak_finpol::table.name);
  if (items == nullptr) return false;
  Table* code_list = open_alias(order.context, dfinpol::table.name);
  JobOrderState& s = order.s;
  // Items are collected before anything is written, so that the text and heading rows appear only
  // when at least one item qualifies. An item qualifies when it is active and its typ_pol is in
  // the code list; without an open code list none does, and the result is false.
  std::vector<std::pair<Row, Row>> selected;
  for (const Row& item : items->find(zak_finpol::AOZAK_ID, s.order.aozak_id)) {
    if (item[zak_finpol::aktivni] != 1 || code_list == nullptr) continue;
    if (std::optional<Row> kind = code_list->first(dfinpol::TYP_POL, item[zak_finpol::typ_pol]))
      selected.emplace_back(item, *kind);
  }
  if (selected.empty()) return false;
  const bool contract_price = s.order.totals.lSmluvniCena;
  if (!contract_price && run.bill != nullptr) {
    add_bill_row(*run.bill, bill_section::financial_items, bill_row::text);
    add_bill_row(*run.bill, bill_section::financial_items, bill_row::heading);
  }
  for (const auto& [item, kind] : selected) {
    const Decimal amount = item[zak_finpol::zaklad_dph] * run.sign;
    // Adds to what fina_zakl already holds, so a second call on the same totals would count the
    // items twice. The amount already carries the sign of the run, so later steps must not apply
    // it again.
    s.order.totals
        .fina_zakl[TotalsFamily::at(vat_class_of(s, item[zak_finpol::typdph], vat_class_rule::financial_item))] +=
        amount;
    // Under a contract price the items still count in the totals and the function still returns
    // true, but they get neither a document row nor a bill row. Without a bill the document row is
    // still written.
    if (contract_price) continue;
    financial_item_document_row(order, run, item, kind);
    if (run.bill == nullptr) continue;
    Row row = add_bill_row(*run.bill, bill_section::financial_items, bill_row::line);
    run.bill->set(row, rekapitu::ctext, text::rtrim(kind[dfinpol::popis]));
    run.bill->set(row, rekapitu::cdph, item[zak_finpol::sazba_dph]);
    run.bill->set(row, rekapitu::ccena, amount);
  }
  return true;
}

namespace {

// The class amounts of the final totals: the order, reservations and orders, the surcharge and
// the financial items, less the tax-deposit bases when those are deducted from the VAT base.
void final_class_amounts(JobOrder& order, int sign) {
  JobOrderState& s = order.s;
  BillTotals& t = s.order.totals;
  const OrderHeader& h = s.order.header;
  std::array<Decimal, 4> surcharge{};
  surcharge[TotalsFamily::at(vat_class_of(s, h.zak_typdph_djm, vat_class_rule::surcharge))] = h.zak_djm;
  std::array<Decimal, 4> deduction{};
  // Deposit bases leave the VAT base here unless iOdpocZal is 1; in that case final_amounts takes
  // the deposits off after rounding. Doing both would deduct them twice.
  if (s.order.work.iOdpocZal != 1) {
    deduction[TotalsFamily::at(VatClass::basic)] = h.zak_zakl_danove_zalohy_1 * sign;
    deduction[TotalsFamily::at(VatClass::reduced)] = h.zak_zakl_danove_zalohy_2 * sign;
  }
  TotalsFamily& z = t.zaro;
  for (std::size_t c = 0; c < 4; ++c) {
    // The surcharge and the financial items enter the base and the value after discount alike, so
    // they never carry a discount. These are assignments, so a repeated run rebuilds the class
    // amounts instead of adding to them.
    const Decimal added = surcharge[c] + t.fina_zakl[c];
    z.zakl[c] = t.zaka.zakl[c] + t.reob.zakl[c] + added - deduction[c];
    z.sleva[c] = t.zaka.sleva[c] + t.reob.sleva[c];
    z.posleve[c] = t.zaka.posleve[c] + t.reob.posleve[c] + added - deduction[c];
  }
  const std::size_t basic = TotalsFamily::at(VatClass::basic);
  // The _bz figures put the basic-class deposit base back. With 1000 after discount and a deposit
  // base of 200, posleve holds 800 and zaro_posleve1_bz holds 1000.
  t.zaro_zakl1_bz = z.zakl[basic] + deduction[basic];
  t.zaro_posleve1_bz = z.posleve[basic] + deduction[basic];
  sum_classes(z);
  t.zaro_predslevou_bz = z.predslevou + deduction[basic];
  // Has to read posleve_sum before the next line rounds it to cents; otherwise the deduction would
  // be added to an already rounded sum and rounded a second time.
  t.zaro_posleve_bz = (z.posleve_sum + deduction[basic]).money();
  z.posleve_sum = z.posleve_sum.money();
}

// The VAT of the tax deposits, taken off the classes it was charged in.
void deduct_deposit_vat(JobOrder& order, int sign) {
  const OrderHeader& h = order.s.order.header;
  TotalsFamily& z = order.s.order.totals.zaro;
  const TechnicalContext& tc = order.context.goTC;
  const Decimal gross = h.zak_zaloha - h.zak_nedanova_zaloha;
  const Decimal vat = gross - h.zak_zakl_danove_zalohy;
  // With bases in both classes the VAT is calculated for each from its own base. With one base the
  // whole difference between the taxed deposit and its base goes to that class, so no cent is
  // lost: a deposit of 1210 on a base of 1000 takes exactly 210 off.
  if (!h.zak_zakl_danove_zalohy_1.is_zero() && !h.zak_zakl_danove_zalohy_2.is_zero()) {
    const cdph calculator;
    z.dan_of(VatClass::basic) -= calculator.dph(h.zak_zakl_danove_zalohy_1, urci_sazbu_dph(order.s, 1),
                                                vat_method::from_net, tc.idph_zaok, tc.idph_desm) *
                                 sign;
    z.dan_of(VatClass::reduced) -= calculator.dph(h.zak_zakl_danove_zalohy_2, urci_sazbu_dph(order.s, 2),
                                                  vat_method::from_net, tc.idph_zaok, tc.idph_desm) *
                                   sign;
  } else if (!h.zak_zakl_danove_zalohy_1.is_zero()) {
    z.dan_of(VatClass::basic) -= vat * sign;
  } else {
    z.dan_of(VatClass::reduced) -= vat * sign;
  }
}

void final_vat(JobOrder& order, int sign) {
  JobOrderState& s = order.s;
  BillTotals& t = s.order.totals;
  TotalsFamily& z = t.zaro;
  const OrderHeader& h = s.order.header;
  if (!s.host.lDph_polozkove) {
    // The deposit bases have already left posleve, so the VAT calculated from it is lower by
    // itself and needs no separate deduction in this branch.
    for (VatClass c : taxed_classes) z.dan_of(c) = vat_of(order, z.posleve_of(c), vat_type_of(c));
    t.zaro_dan1_bz = vat_of(order, t.zaro_posleve1_bz, 1);
  } else {
    for (VatClass c : taxed_classes) z.dan_of(c) = t.zaka.dan_of(c) + t.reob.dan_of(c);
    t.zaro_dan1_bz = z.dan_of(VatClass::basic);
    const VatClass surcharge = vat_class_of(s, h.zak_typdph_djm, vat_class_rule::surcharge);
    // The per-line VAT in zaka and reob covers neither the surcharge nor the financial items, so
    // their VAT is added here. A surcharge in the class none adds nothing.
    if (surcharge != VatClass::none)
      z.dan_of(surcharge) += (h.zak_djm * urci_sazbu_dph(s, vat_type_of(surcharge)) / 100).money();
    for (VatClass c : taxed_classes)
      z.dan_of(c) += t.fina_zakl[TotalsFamily::at(c)] * urci_sazbu_dph(s, vat_type_of(c)) / 100;
    // The deposits' bases left the VAT base above, so their VAT leaves the VAT too; otherwise
    // it would be charged on the deposit and again on the bill.
    if (s.order.work.iOdpocZal == 0 && !h.zak_zakl_danove_zalohy.is_zero()) deduct_deposit_vat(order, sign);
  }
  z.dan_sum = z.dan_of(VatClass::basic) + z.dan_of(VatClass::reduced) + z.dan_of(VatClass::second_reduced);
  t.zaro_dan_bz = t.zaro_dan1_bz + z.dan_of(VatClass::reduced) + z.dan_of(VatClass::second_reduced);
}

// The total with VAT before the deposits: the classes before the deposit deduction with their
// financial items and surcharge, and their VAT.
Decimal total_before_deposits(JobOrder& order, OrderRounding& rounding) {
  const JobOrderState& s = order.s;
  const BillTotals& t = s.order.totals;
  const OrderHeader& h = s.order.header;
  Decimal total;
  for (VatClass c : {VatClass::basic, VatClass::reduced}) {
    const std::size_t i = TotalsFamily::at(c);
    // Rebuilt from zaka and reob because the amounts in zaro may already be reduced by deposits.
    // With 5000 in the basic class at 21 % and a deposit base of 1000, this counts 5000 + 1050 =
    // 6050, not 4840.
    Decimal amount = t.zaka.posleve[i] + t.reob.posleve[i] + t.fina_zakl[i];
    if (vat_class_of(s, h.zak_typdph_djm, vat_class_rule::surcharge) == c) amount += h.zak_djm;
    total += amount + vat_of(order, amount, vat_type_of(c));
  }
  // Deposits are deducted only from the basic and reduced classes, so these two can be taken from
  // zaro, which already includes their surcharge and financial items.
  total += t.zaro.posleve_of(VatClass::none) + t.zaro.posleve_of(VatClass::second_reduced);
  total += t.zaro.dan_of(VatClass::second_reduced);
  return rounding(total);
}

}  // namespace

namespace {

void final_amounts(JobOrder& order, int sign, OrderRounding& rounding) {
  JobOrderState& s = order.s;
  BillTotals& t = s.order.totals;
  TotalsFamily& z = t.zaro;
  const OrderHeader& h = s.order.header;
  // Class amounts must come before the VAT, which is calculated from them, and both before the
  // rounding.
  final_class_amounts(order, sign);
  final_vat(order, sign);
  const Decimal unrounded = z.posleve_sum + z.dan_sum;
  t.koncova_cena = rounding(unrounded);
  const Decimal unrounded_bz = t.zaro_posleve_bz + t.zaro_dan_bz;
  t.koncova_cena_bz = rounding(unrounded_bz);
  // The rounding difference is signed: an unrounded 1210.40 with a final price of 1210 gives
  // -0.40. zauct_zaokrouhleni later makes a row of it.
  t.zaokrouhleni = t.koncova_cena - unrounded;
  t.zaokrouhleni_bz = t.koncova_cena_bz - unrounded_bz;
  if (h.zak_zakl_danove_zalohy.is_zero()) {
    t.zaro_vcdph = t.koncova_cena;
    return;
  }
  if (s.order.work.iOdpocZal == 1) {
    const Decimal gross = h.zak_zaloha - h.zak_nedanova_zaloha;
    const Decimal vat = gross - h.zak_zakl_danove_zalohy;
    // The taxed deposit comes off the already rounded price, so zaokrouhleni stays valid: 6050
    // less a deposit of 1210 leaves 4840. The non-tax part of the deposit is not deducted here.
    t.koncova_cena -= gross * sign;
    deduct_deposit_vat(order, sign);
    // deduct_deposit_vat changes only the class amounts, so the sums of VAT and of values after
    // discount are lowered by hand to keep pace with their classes.
    z.dan_sum -= vat * sign;
    z.posleve_of(VatClass::basic) -= h.zak_zakl_danove_zalohy_1 * sign;
    z.posleve_of(VatClass::reduced) -= h.zak_zakl_danove_zalohy_2 * sign;
    z.posleve_sum -= h.zak_zakl_danove_zalohy * sign;
  }
  t.zaro_vcdph = total_before_deposits(order, rounding);
}

}  // namespace

// Needs zaka and reob from rekapitu_finalni_hodnoty and the fina amounts from
// zapocitej_financni_polozky. One rounding object serves the final price, its _bz counterpart and
// the total before deposits, so all three follow the same rule.
void rekapitu_zaro(JobOrder& order, int sign) {
  OrderRounding rounding(order);
  final_amounts(order, sign, rounding);
}

void rekapitu_zaro(JobOrder& order, int sign, const std::optional<Row>& stored_order) {
  OrderRounding rounding(order, stored_order);
  final_amounts(order, sign, rounding);
}

void knm2e(JobOrder& order) {
  const TechnicalContext& tc = order.context.goTC;
  const SecondCurrencyService* display = tc.op_knm2e ? tc.op_knm2e_display : nullptr;
  // Reads koncova_cena, so it belongs after rekapitu_zaro. Each of these exits leaves the earlier
  // text in place.
  if (display == nullptr || order.s.currency.me_cizi || display->n_Stav() != 1) return;
  order.s.oknm2e.cCastka = display->y2c(order.s.order.totals.koncova_cena);
}

}  // namespace dilna
