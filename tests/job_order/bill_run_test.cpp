// The run's closing steps: the popup list stands on the line the active form remembers.
#include <gtest/gtest.h>

#include "job_order/bill/rekapitu.h"
#include "job_order/cuszakazka.h"
#include "support/bill_workshop.h"

namespace dilna::testing {
namespace {

// Supplies the remembered popup position from a plain field, which the test sets before each run;
// the bill then reads it through the override, and the popup's current row shows the result.
class RememberingForm final : public ActiveForm {
 public:
  Value remembered;
  Value c_polozky_id() const override { return remembered; }
};

TEST(BillRun, PopupStandsOnTheRememberedLine) {
  BillWorkshop shop;
  shop.taxable_order("ZA000001").store();
  shop.position("ZA000001", "A100").set(aopozice::id, Int{11}).set(aopozice::bvyx, Decimal(1)).store();
  shop.position("ZA000001", "B200").set(aopozice::id, Int{12}).set(aopozice::bvyx, Decimal(1)).store();
  struct Case {
    Value remembered;
    int action;
    Text prompt_of_line;  // "" past the end
    Int id;
  };
  // Taken once and read after every run, so the runs must refill this same table object, not
  // replace it.
  Table& popup = *shop.session.find("c_polozky");
  RememberingForm form;
  const Text labour_head = shop.host.texts.PS("QOR69");
  const Text text_head = shop.host.texts.PS("QOR65");
  // An id selects its own line and "P" the labour heading; a closing run expects the text heading
  // despite the remembered 12, just as an empty value does.
  const Case cases[] = {{Value(Int{12}), bill_action::complete, "", 12},
                        {Value(Text("P")), bill_action::complete, labour_head, 0},
                        {Value(Int{99}), bill_action::complete, "", -1},
                        {Value(Int{12}), bill_action::closing, text_head, 0},
                        {Value(), bill_action::complete, text_head, 0}};
  for (const Case& c : cases) {
    // A new order for each case keeps its state from carrying over, while the shop, form and popup
    // are shared.
    cuszakazka order(shop.host.context);
    order.active = &form;
    form.remembered = c.remembered;
    BillArguments arguments;
    arguments.tcCzak = "ZA000001";
    arguments.tiAkce = c.action;
    rekapitu_run(order, arguments);
    // A negative id means no match: 99 is neither 11 nor 12, so there is no current row to read.
    if (c.id < 0) {
      EXPECT_TRUE(popup.eof());
      continue;
    }
    ASSERT_FALSE(popup.eof());
    EXPECT_EQ(popup.current()[c_polozky::c_id], c.id);
    if (!c.prompt_of_line.empty()) {
      EXPECT_EQ(popup.current()[c_polozky::c_prompt], c.prompt_of_line);
    }
  }
}

}  // namespace
}  // namespace dilna::testing
