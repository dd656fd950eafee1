// The closing arithmetic of the bill worked out by hand: cash rounding by mode and by order,
// the final totals with the surcharge, financial items and both deposit modes, and the VAT that
// the rounding carries.
#include <gtest/gtest.h>

#include "job_order/bill/cash_rounding.h"
#include "job_order/bill/rekapitu.h"
#include "job_order/bill/totals.h"
#include "job_order/cuszakazka.h"
#include "schema/settings.h"
#include "schema/stock_orders.h"
#include "support/bill_workshop.h"

namespace dilna {
inline void PrintTo(const Decimal& value, std::ostream* out) { *out << value.to_string(); }
}  // namespace dilna

namespace dilna::testing {
namespace {

Decimal dec(const char* text) { return Decimal::from_text(text); }

TEST(CashRounding, EachModeByItsRule) {
  struct Case {
    int mode;
    const char* amount;
    const char* rounded;
  };
  const Case cases[] = {{2, "10.24", "10"},
                        {2, "10.25", "10.5"},
                        {2, "10.74", "10.5"},
                        {2, "10.75", "11"},
                        {2, "-10.25", "-10.5"},
                        {2, "-10.80", "-11"},
                        {2, "0", "0"},
                        {5, "12.32", "12.3"},
                        {5, "12.33", "12.35"},
                        {5, "12.37", "12.35"},
                        {5, "12.38", "12.4"},
                        {5, "0.02", "0.05"},
                        {5, "-0.01", "-0.05"},
                        {5, "0", "0"},
                        {1, "12.34", "12.3"},
                        {1, "12.35", "12.4"},
                        {3, "99.50", "100"},
                        {4, "12.345", "12.35"},
                        // A damaged mode still gives a price, to the cent.
                        {0, "12.345", "12.35"},
                        {9, "-7.125", "-7.13"}};
  for (const Case& c : cases) EXPECT_EQ(round_cash(dec(c.amount), c.mode), dec(c.rounded)) << c.mode << " " << c.amount;
}

TEST(CashRounding, ModeInferredFromTheStoredPrice) {
  struct Case {
    const char* amount;
    const char* stored;
    int mode;
  };
  const Case cases[] = {{"999.80", "1000.00", 2},
                        {"1000.03", "1000.00", 1},
                        {"1000.30", "1000.00", 3},
                        {"1000.46", "1000.50", 1},
                        {"1000.40", "1000.50", 2},
                        {"999.90", "999.90", 1},
                        // A credit note ending in .50 is judged like its positive twin.
                        {"-1000.40", "-1000.50", 2},
                        {"-1000.46", "-1000.50", 1}};
  for (const Case& c : cases) EXPECT_EQ(inferred_mode(dec(c.amount), dec(c.stored)), c.mode) << c.amount;
}

// An order whose sections have already summed: 1000.40 of labour in class 1 at 21 %.
class FinalTotals : public ::testing::Test {
 protected:
  FinalTotals() {
    shop.setting(zakazky::z_zaokrf, 3);
    shop.setting(zakazky::z_zaokrh, 2);
    JobOrderState& s = order.s;
    s.order.header.zak_danova = 1;
    s.order.vat.sazba_dph[1] = dec("21");
    s.order.vat.sazba_dph[2] = dec("12");
    s.order.vat.sazba_dph[5] = dec("10");
    s.order.header.zak_formauh = "F";
    labour(VatClass::basic, "1000.40");
  }
  void labour(VatClass c, const char* amount) {
    TotalsFamily& prac = order.s.order.totals.prac;
    prac.zakl_of(c) += dec(amount);
    prac.posleve_of(c) += dec(amount);
    sum_classes(prac);
  }
  void close(int sign = 1) {
    rekapitu_finalni_hodnoty(order);
    rekapitu_zaro(order, sign);
    rekapitu_zaokrouhleni(order);
  }
  void tax_deposit_of_1000() {
    OrderHeader& h = order.s.order.header;
    h.zak_zaloha = dec("1210");
    h.zak_zakl_danove_zalohy = h.zak_zakl_danove_zalohy_1 = dec("1000");
  }
  BillTotals& t() { return order.s.order.totals; }

  BillWorkshop shop;
  cuszakazka order{shop.host.context};
};

TEST_F(FinalTotals, RoundingToUnitsMovesItsVatIntoClassOne) {
  close();
  // 1000.40 + 210.084 -> 210.08 = 1210.48, to units 1210; the -0.48 holds -0.08 of VAT.
  EXPECT_EQ(t().koncova_cena, dec("1210"));
  EXPECT_EQ(t().zaokrouhleni, dec("-0.48"));
  EXPECT_EQ(t().zaro_vcdph, dec("1210"));
  EXPECT_EQ(order.s.rounding_vat.yDPH_ze_zaohrouhleni, dec("-0.08"));
  EXPECT_EQ(order.s.rounding_vat.iTypDPH_ze_zaokrouhleni, 1);
  EXPECT_EQ(t().zaro.posleve_of(VatClass::basic), dec("1000.00"));
  EXPECT_EQ(t().zaro.dan_of(VatClass::basic), dec("210.00"));
  // The totals themselves keep the unrounded values.
  EXPECT_EQ(t().zaro.posleve_sum, dec("1000.40"));
  EXPECT_EQ(t().zaro.dan_sum, dec("210.08"));
  EXPECT_EQ(order.s.order.header.zak_zaokr, 3);
}

TEST_F(FinalTotals, CashPaymentKeepsTheRoundingOutOfTheClasses) {
  order.s.order.header.zak_formauh = "H";
  close();
  EXPECT_EQ(t().koncova_cena, dec("1210.5"));  // halves: .48 lies between a quarter and three
  EXPECT_EQ(t().zaokrouhleni, dec("0.02"));
  EXPECT_EQ(order.s.rounding_vat.iTypDPH_ze_zaokrouhleni, 0);
  EXPECT_EQ(t().zaro.posleve_of(VatClass::basic), dec("1000.40"));
}

TEST_F(FinalTotals, SurchargeAndFinancialItemsOfEveryClass) {
  labour(VatClass::reduced, "200");
  order.s.order.header.zak_djm = dec("50");
  order.s.order.header.zak_typdph_djm = 5;
  t().fina_zakl[TotalsFamily::at(VatClass::basic)] = dec("100");
  t().fina_zakl[TotalsFamily::at(VatClass::none)] = dec("30");
  shop.setting(zakazky::z_flags2, 2);  // the rounding's VAT stays out of the classes
  close();
  EXPECT_EQ(t().zaro.posleve_of(VatClass::basic), dec("1100.40"));
  EXPECT_EQ(t().zaro.posleve_of(VatClass::reduced), dec("200"));
  EXPECT_EQ(t().zaro.posleve_of(VatClass::second_reduced), dec("50"));  // the type-5 surcharge is counted
  EXPECT_EQ(t().zaro.posleve_of(VatClass::none), dec("30"));
  EXPECT_EQ(t().zaro.predslevou, dec("1380.40"));
  EXPECT_EQ(t().zaro.sleva_sum, dec("0"));
  // VAT: 231.084 -> 231.08, 24.00, 5.00; total 1380.40 + 260.08 = 1640.48 -> 1640.
  EXPECT_EQ(t().zaro.dan_of(VatClass::basic), dec("231.08"));
  EXPECT_EQ(t().zaro.dan_of(VatClass::reduced), dec("24"));
  EXPECT_EQ(t().zaro.dan_of(VatClass::second_reduced), dec("5"));
  EXPECT_EQ(t().koncova_cena, dec("1640"));
}

TEST_F(FinalTotals, TaxDepositDeductedFromTheVatBase) {
  tax_deposit_of_1000();
  close();
  // 1000.40 - 1000 = 0.40 with 0.084 -> 0.08 of VAT: 0.48 to units is 0, and the -0.48 of
  // rounding takes class 1 down to nothing: -0.40 of base, -0.08 of VAT.
  EXPECT_EQ(t().zaro.posleve_of(VatClass::basic), dec("0"));
  EXPECT_EQ(t().zaro.dan_of(VatClass::basic), dec("0"));
  EXPECT_EQ(t().koncova_cena, dec("0"));
  EXPECT_EQ(t().zaokrouhleni, dec("-0.48"));
  EXPECT_EQ(t().zaro_posleve1_bz, dec("1000.40"));
  EXPECT_EQ(t().zaro_dan1_bz, dec("210.08"));
  EXPECT_EQ(t().koncova_cena_bz, dec("1210"));
  EXPECT_EQ(t().zaro_vcdph, dec("1210"));  // the total before deposits
}

TEST_F(FinalTotals, TaxDepositDeductedFromTheFinalAmount) {
  tax_deposit_of_1000();
  order.s.order.work.iOdpocZal = 1;
  order.s.order.header.zak_formauh = "H";
  close();
  // 1210.48 by halves is 1210.50, less the deposit's 1210; its 210 of VAT and 1000 of base leave.
  EXPECT_EQ(t().koncova_cena, dec("0.50"));
  EXPECT_EQ(t().zaokrouhleni, dec("0.02"));
  EXPECT_EQ(t().zaro.dan_of(VatClass::basic), dec("0.08"));
  EXPECT_EQ(t().zaro.dan_sum, dec("0.08"));
  EXPECT_EQ(t().zaro.posleve_of(VatClass::basic), dec("0.40"));
  EXPECT_EQ(t().zaro.posleve_sum, dec("0.40"));
  EXPECT_EQ(t().zaro_vcdph, dec("1210.50"));
}

TEST_F(FinalTotals, ItemLevelVatTakesTheDepositsVatOffWhenItsBaseIsDeducted) {
  order.s.host.lDph_polozkove = true;
  t().prac.dan_of(VatClass::basic) = dec("210.08");
  tax_deposit_of_1000();
  close();
  // Base 0.40; VAT 210.08 less the deposit's 210; the rounding of -0.48 then takes its 0.08.
  EXPECT_EQ(t().zaro.dan_of(VatClass::basic), dec("0"));
  EXPECT_EQ(t().zaokrouhleni, dec("-0.48"));
  EXPECT_EQ(t().zaro_dan1_bz, dec("210.08"));
  EXPECT_EQ(t().koncova_cena, dec("0"));
}

TEST_F(FinalTotals, NegativeBillDeductsDepositsWithItsSign) {
  TotalsFamily& prac = t().prac;
  prac = TotalsFamily{};
  labour(VatClass::basic, "-1000.40");
  OrderHeader& h = order.s.order.header;
  h.zak_zaloha = dec("1344");  // 1000 at 21 % and 100 at 12 %
  h.zak_zakl_danove_zalohy = dec("1100");
  h.zak_zakl_danove_zalohy_1 = dec("1000");
  h.zak_zakl_danove_zalohy_2 = dec("100");
  order.s.order.work.iOdpocZal = 1;
  order.s.order.header.zak_formauh = "H";  // keeps the rounding out of the classes
  shop.setting(zakazky::z_zaokrh, 3);
  close(-1);
  // VAT -210.08 and 0; each rises by the VAT of its deposit base: 210 and 12.
  EXPECT_EQ(t().zaro.dan_of(VatClass::basic), dec("-0.08"));
  EXPECT_EQ(t().zaro.dan_of(VatClass::reduced), dec("12"));
  EXPECT_EQ(t().zaro.posleve_of(VatClass::reduced), dec("100"));
  EXPECT_EQ(t().koncova_cena, dec("134"));  // -1210.48 to units -1210, plus the 1344 of deposits
  EXPECT_EQ(t().zaokrouhleni, dec("0.48"));
}

TEST_F(FinalTotals, FinancialItemsOfTheOrderOnTheBill) {
  const auto root = shop.host.folder.path() / "inst";
  Table& items = shop.session.create(root / "data/servis/zakazky/zak_finpol", zak_finpol::table);
  Table& kinds = shop.session.create(root / "data/servis/ciselnik/dfinpol", dfinpol::table);
  Row kind = kinds.append();
  kinds.set(kind, dfinpol::typ_pol, Int{3});
  kinds.set(kind, dfinpol::popis, Text("Poplatek za likvidaci"));
  order.s.order.aozak_id = 77;
  auto item = [&](Int active, Int type, Int vat_type, const char* amount) {
    Row row = items.append();
    items.set(row, zak_finpol::aozak_id, Int{77});
    items.set(row, zak_finpol::aktivni, active);
    items.set(row, zak_finpol::typ_pol, type);
    items.set(row, zak_finpol::typdph, vat_type);
    items.set(row, zak_finpol::zaklad_dph, dec(amount));
    items.set(row, zak_finpol::sazba_dph, dec("21"));
  };
  item(1, 3, 9, "100");  // an unknown VAT type counts as the standard one
  item(0, 3, 1, "500");  // inactive
  item(1, 8, 1, "700");  // no such kind
  item(1, 3, 4, "40");
  BillRun run;
  run.sign = -1;
  run.bill = shop.session.find("REKAPITU");
  ASSERT_TRUE(zapocitej_financni_polozky(order, run));
  EXPECT_EQ(t().fina_zakl[TotalsFamily::at(VatClass::basic)], dec("-100"));
  EXPECT_EQ(t().fina_zakl[TotalsFamily::at(VatClass::none)], dec("-40"));
  const auto rows = shop.bill_rows();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[1][rekapitu::nadpis], 1);
  EXPECT_EQ(rows[2][rekapitu::ctext], "Poplatek za likvidaci");
  EXPECT_EQ(rows[2][rekapitu::ccena], dec("-100"));
  EXPECT_EQ(rows[3][rekapitu::ccena], dec("-40"));
}

}  // namespace
}  // namespace dilna::testing
