// The final totals' classes of the surcharge, and the total with VAT before the deposits of an
// order with tax deposits, worked out by hand.
#include <gtest/gtest.h>

#include "job_order/bill/cash_rounding.h"
#include "job_order/bill/totals.h"
#include "job_order/cuszakazka.h"
#include "schema/settings.h"
#include "support/bill_workshop.h"

namespace dilna {
inline void PrintTo(const Decimal& value, std::ostream* out) { *out << value.to_string(); }
}  // namespace dilna

namespace dilna::testing {
namespace {

Decimal dec(const char* text) { return Decimal::from_text(text); }

// 1000.40 of labour in class 1 on a taxable order at 21, 12 and 10 %, rounded to units.
class ClosingTotals : public ::testing::Test {
 protected:
  ClosingTotals() {
    shop.setting(zakazky::z_zaokrf, 3);
    shop.setting(zakazky::z_flags2, 2);  // the rounding's VAT stays out of the classes
    JobOrderState& s = order.s;
    s.order.header.zak_danova = 1;
    s.order.vat.sazba_dph[1] = dec("21");
    s.order.vat.sazba_dph[2] = dec("12");
    s.order.vat.sazba_dph[5] = dec("10");
    s.order.header.zak_formauh = "F";
    labour(VatClass::basic, "1000.40");
  }
  void labour(VatClass c, const char* amount) {
    TotalsFamily& prac = t().prac;
    prac.zakl_of(c) += dec(amount);
    prac.posleve_of(c) += dec(amount);
    sum_classes(prac);
  }
  void close() {
    rekapitu_finalni_hodnoty(order);
    rekapitu_zaro(order, 1);
  }
  BillTotals& t() { return order.s.order.totals; }

  BillWorkshop shop;
  cuszakazka order{shop.host.context};
};

TEST_F(ClosingTotals, TheSurchargeFallsInTheClassOfItsVatType) {
  struct Case {
    int type;
    VatClass vat_class;
    const char* amount;  // the class after discount
  };
  const Case cases[] = {{0, VatClass::basic, "1050.40"},    {1, VatClass::basic, "1050.40"},
                        {7, VatClass::basic, "1050.40"},    {2, VatClass::reduced, "50"},
                        {3, VatClass::none, "50"},          {4, VatClass::none, "50"},
                        {5, VatClass::second_reduced, "50"}};
  for (const Case& c : cases) {
    t() = BillTotals{};
    labour(VatClass::basic, "1000.40");
    order.s.order.header.zak_djm = dec("50");
    order.s.order.header.zak_typdph_djm = c.type;
    close();
    EXPECT_EQ(t().zaro.posleve_of(c.vat_class), dec(c.amount)) << c.type;
    EXPECT_EQ(t().zaro.posleve_sum, dec("1050.40")) << c.type;
  }
}

TEST_F(ClosingTotals, TheTotalBeforeTaxDepositsHasEveryClassWithItsVat) {
  labour(VatClass::second_reduced, "200");
  t().fina_zakl[TotalsFamily::at(VatClass::basic)] = dec("100");
  t().fina_zakl[TotalsFamily::at(VatClass::reduced)] = dec("50");
  OrderHeader& h = order.s.order.header;
  h.zak_djm = dec("20");
  h.zak_typdph_djm = 2;
  h.zak_zaloha = dec("1210");
  h.zak_zakl_danove_zalohy = h.zak_zakl_danove_zalohy_1 = dec("1000");
  close();
  // To pay: class 1 1000.40 + 100 - 1000 = 100.40 with 21.08 of VAT, class 2 50 + 20 = 70 with
  // 8.40, class 5 200 with 20: 419.88, to units 420.
  EXPECT_EQ(t().koncova_cena, dec("420"));
  // Before the deposit: class 1 1100.40 + 231.08, class 2 70 + 8.40, class 5 200 + 20:
  // 1629.88, to units 1630.
  EXPECT_EQ(t().zaro_vcdph, dec("1630"));
}

}  // namespace
}  // namespace dilna::testing
