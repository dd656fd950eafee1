// The final price in the host's second currency: shown only when the host has the display,
// it is switched on and the order is billed in the home currency.
#include <gtest/gtest.h>

#include "job_order/bill/rekapitu.h"
#include "job_order/bill/totals.h"
#include "job_order/cuszakazka.h"
#include "schema/job_orders.h"
#include "support/bill_workshop.h"

namespace dilna::testing {
namespace {

Decimal dec(const char* text) { return Decimal::from_text(text); }

class EuroDisplay final : public SecondCurrencyService {
 public:
  int state = 1;
  int n_Stav() const override { return state; }
  Text napis(int) const override { return "1 EUR = 25 Kč"; }
  Text y2c(const Decimal& amount) const override { return (amount / 25).to_string(2) + " EUR"; }
};

TEST(SecondCurrency, FinalPriceInTheSecondCurrencyOnlyWhenTheDisplayIsOn) {
  struct Case {
    const char* what;
    bool member, display;
    int state;
    bool foreign_order;
    const char* expected;
  };
  // 1210 at 25 to the euro is 48.40.
  const Case cases[] = {
      {"shown", true, true, 1, false, "48.40 EUR"},
      {"switched off", true, true, 0, false, "before"},
      {"an order in a foreign currency", true, true, 1, true, "before"},
      {"the host has no such member", false, true, 1, false, "before"},
      {"nor its behaviour", true, false, 1, false, "before"},
  };
  for (const Case& c : cases) {
    BillWorkshop shop;
    EuroDisplay display;
    display.state = c.state;
    shop.host.tc.op_knm2e = c.member;
    shop.host.tc.op_knm2e_display = c.display ? &display : nullptr;
    cuszakazka order(shop.host.context);
    order.s.currency.me_cizi = c.foreign_order;
    order.s.order.totals.koncova_cena = dec("1210");
    order.s.oknm2e.cCastka = "before";
    knm2e(order);
    EXPECT_EQ(order.s.oknm2e.cCastka, c.expected) << c.what;
  }
}

TEST(SecondCurrency, EveryRunSetsTheTextOfItsFinalPrice) {
  BillWorkshop shop;
  EuroDisplay display;
  shop.host.tc.op_knm2e = true;
  shop.host.tc.op_knm2e_display = &display;
  shop.taxable_order("ZA000001").store();
  // One hour at 1000 on an order with 21 % VAT: 1210 to pay.
  shop.position("ZA000001", "A100")
      .set(aopozice::bvyx, Decimal(1))
      .set(aopozice::bnh, Decimal(1))
      .set(aopozice::bskut, Decimal(1))
      .set(aopozice::bhodc, dec("1000"))
      .set(aopozice::bscnc, dec("1000"))
      .set(aopozice::bkcnc, dec("1000"))
      .set(aopozice::kulcc, Decimal(1))
      .store();
  for (int action : {bill_action::complete, bill_action::history}) {
    cuszakazka order(shop.host.context);
    BillArguments arguments;
    arguments.tcCzak = "ZA000001";
    arguments.tiAkce = bill_action::complete;
    rekapitu_run(order, arguments);
    ASSERT_EQ(order.s.order.totals.koncova_cena, dec("1210"));
    order.s.oknm2e.cCastka.clear();
    // The history run recomputes nothing but still shows the price it has.
    arguments.tiAkce = action;
    rekapitu_run(order, arguments);
    EXPECT_EQ(order.s.oknm2e.cCastka, "48.40 EUR") << action;
  }
}

}  // namespace
}  // namespace dilna::testing
