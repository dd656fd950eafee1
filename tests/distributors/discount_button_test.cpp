/*
 * Drives the fleet discount button through its whole life: placement on a form, visibility, the
 * left click and the right click. Small fakes take the place of the form, its container and its
 * list of operations, and record what the button asks of them. The fixture prepares one sample
 * order with a matching fleet row, and the button reads the order through the fake form and the
 * tables through the session in the host's context. Tests then change the order, the invoice date
 * or the queued box answer before calling the button, because the button looks at that state
 * during the call.
 */
#include <gtest/gtest.h>

#include <map>

#include "application/app_serw.h"
#include "devhost/sample_workshop.h"
#include "distributors/fleet/discount_button.h"
#include "host/table_homes.h"
#include "job_order/cuszakazka.h"
#include "schema/fleet.h"
#include "schema/job_orders.h"
#include "schema/settings.h"
#include "support/sample_installation.h"

namespace dilna {
namespace {

// Appends each call to one string, so a single comparison checks which calls came and in what
// order.
struct Operations : OperationsList {
  void _refresh() override { calls += "refresh;"; }
  void focus_active_page() override { calls += "focus;"; }
  void nastav_tlacitka() override { calls += "buttons;"; }
  std::string calls;
};

// Hands out whatever order the test points it at. A null `order` stands for a form that has no
// order open.
struct Form : JobOrderForm {
  cuszakazka* cusZakazka() override { return order; }
  void rekapitu(const std::string& czak) override { recomputed.push_back(czak); }
  OperationsList* cntOperaceZakazky() override { return &operations; }
  cuszakazka* order = nullptr;
  std::vector<std::string> recomputed;
  Operations operations;
};

// Owns the button placed in it and remembers the member name. `buttons` stays null for a form
// without an inner container; when it is set, the button is expected there and not in the outer
// one.
struct Container : ButtonContainer {
  Container(JobOrderForm& f, std::string n) : form_(f), name_(std::move(n)) {}
  ButtonContainer* cntTlacitka() override { return buttons; }
  bool has_member(std::string_view member) const override { return members.contains(std::string(member)); }
  std::string name() const override { return name_; }
  JobOrderForm& form() override { return form_; }
  cmddiscount400& add_member(std::string_view member, std::unique_ptr<cmddiscount400> button) override {
    // Fails before anything is stored, so a refused placement leaves both `placed` and `members`
    // as they were.
    if (refuse) fail(error_number::general, "class library qor_400 not found");
    placed = std::move(button);
    members.insert(std::string(member));
    return *placed;
  }
  JobOrderForm& form_;
  std::string name_;
  ButtonContainer* buttons = nullptr;
  std::set<std::string> members;
  std::unique_ptr<cmddiscount400> placed;
  bool refuse = false;
};

// Starts with the order cursor on the sample order, a fleet row for that order and the same fleet
// code in the order's header.
struct DiscountButton : ::testing::Test {
  DiscountButton() {
    // The CZAK order must be active for the seek by order number. The seek also positions the
    // cursor, which invoiced() relies on when it takes the current row.
    orders = &session.open(table_path(host.tc, aozak::table), {.order = "CZAK"});
    EXPECT_TRUE(orders->seek(Text(devhost::sample_order)));
    fleet_rows = &session.open(table_path(host.tc, fleet::table));
    Row row = fleet_rows->append();
    fleet_rows->set(row, fleet::czak, Text(devhost::sample_order));
    fleet_rows->set(row, fleet::fleetcislo, Text("FL-7788"));
    // The customer number equals the fleet code on purpose, and the next two fields are filled
    // too, so a right click that cleared more than the code would be noticed.
    fleet_rows->set(row, fleet::customerno, Text("FL-7788"));
    fleet_rows->set(row, fleet::chk_sl_ok, Int(1));
    fleet_rows->set(row, fleet::sleva_mate, Decimal(12));
    order.s.order.header.zak_fleet = "FL-7788";
    form.order = &order;
  }
  // Sets the invoice date of the current order or empties it. The tests expect that date to decide
  // whether the button is enabled.
  void invoiced(bool yes) {
    Row row = orders->current();
    orders->set(row, aozak::adatfa, yes ? Date::ymd(2024, 3, 14) : Date());
  }

  // Members are built in the order they are declared, so the sample comes first: the references to
  // its host and session, and the order built on the host's context, depend on it.
  testing::SampleInstallation sample;
  testing::TestHost& host = sample.host;
  testing::KeysAsTexts keys{host.texts, {"ELI", "ZIR"}};  // the tests tell the texts by their keys
  DataSession& session = sample.session;
  Table* orders = nullptr;
  Table* fleet_rows = nullptr;
  cuszakazka order{host.context};
  Form form;
};

TEST_F(DiscountButton, ThePlaceDependsOnTheForm) {
  Container bare(form, "frmZakazka");
  host.context.data = nullptr;  // placing reads no table: the form's tables may not be open yet
  EXPECT_TRUE(create_cmd_discount_400(host.context, bare));
  host.context.data = &session;
  ASSERT_TRUE(bare.placed);
  EXPECT_TRUE(bare.placed->Visible);
  EXPECT_TRUE(host.errors.entries().empty());
  EXPECT_EQ(std::pair(bare.placed->Top, bare.placed->Left), std::pair(466, 828));
  EXPECT_TRUE(bare.has_member("cmdDiscount400"));
  EXPECT_EQ(bare.placed->ToolTipText, "ELI36\r\nELI37");

  // The inner container places the button at 107 from the top, or at 119 when it already has a
  // member cmdAdvanced; the left edge stays at 43.
  for (bool advanced : {false, true}) {
    Container buttons(form, "cntTlacitka");
    if (advanced) buttons.members.insert("cmdAdvanced");
    Container outer(form, "frmZakazka");
    outer.buttons = &buttons;
    // As the host runs it: by name, with the form as its argument.
    EXPECT_TRUE(host.registry.run("create_cmd_discount_400", host.context, outer));
    EXPECT_FALSE(outer.placed);
    ASSERT_TRUE(buttons.placed);
    EXPECT_EQ(std::pair(buttons.placed->Top, buttons.placed->Left), std::pair(advanced ? 119 : 107, 43));
  }
}

TEST_F(DiscountButton, TheProbeAndAFailedPlacementAddNothing) {
  // The text "test", in either case, is answered with false and leaves no entry in the error log.
  EXPECT_FALSE(host.registry.run("create_cmd_discount_400", host.context, Value(Text("test"))));
  EXPECT_FALSE(host.registry.run("create_cmd_discount_400", host.context, Value(Text("TEST"))));
  EXPECT_TRUE(host.errors.entries().empty());
  // A text that is no probe can receive no button: recorded, and the form goes on without it.
  EXPECT_TRUE(host.registry.run("create_cmd_discount_400", host.context, Value(Text("frmZakazka"))));
  ASSERT_EQ(host.errors.entries().size(), 1u);
  Container refusing(form, "frmZakazka");
  refusing.refuse = true;
  // The refusal is caught inside the call: it still returns true, shows no box and adds a log
  // entry under the container's name.
  EXPECT_TRUE(create_cmd_discount_400(host.context, refusing));
  EXPECT_FALSE(refusing.placed);
  EXPECT_TRUE(host.ui.boxes().empty());
  EXPECT_FALSE(host.errors.lPreskocDialog);
  const auto entries = host.errors.entries();
  // Two entries: one from the text argument above and one from the refusing container. The size is
  // asserted first because the next lines index into the copy.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].object, "frmZakazka");
  EXPECT_FALSE(entries[1].dialog);
}

TEST_F(DiscountButton, ShownForFleetOrdersAndUsableUntilInvoiced) {
  cmddiscount400 button(host.context, form);
  invoiced(false);
  button.Refresh();
  EXPECT_TRUE(button.Visible);
  EXPECT_TRUE(button.Enabled);
  invoiced(true);
  button.Refresh();
  EXPECT_TRUE(button.Visible);
  EXPECT_FALSE(button.Enabled);
  // The invoice date is still set here, and the button was visible with it a moment ago, so the
  // changed header alone hides the button.
  order.s.order.header.zak_fleet = text::padded("", 20);
  button.Refresh();
  EXPECT_FALSE(button.Visible);
  // Refresh has to cope with a form without an order: the button is hidden and no order is read.
  form.order = nullptr;
  button.Refresh();
  EXPECT_FALSE(button.Visible);
}

TEST_F(DiscountButton, AConfirmedRightClickClearsOnlyTheCode) {
  cmddiscount400 button(host.context, form);
  button.Refresh();
  // The answer is queued before the click because the box is asked and answered inside RightClick.
  // With "no" the button stays visible.
  host.ui.answer(box_answer::no);
  button.RightClick();
  EXPECT_TRUE(button.Visible);
  EXPECT_EQ(host.ui.boxes().back().text, "ELI38   ");
  EXPECT_EQ(host.ui.boxes().back().title, "ELI39...");

  host.ui.answer(box_answer::yes);
  button.RightClick();
  // No Refresh is called by the test here; the right click has to update the visibility itself.
  EXPECT_FALSE(button.Visible);
  EXPECT_EQ(text::trim(order.s.order.header.zak_fleet), "");
  // Opened a second time under its own alias, so the check reads the stored row and not the cursor
  // the fixture wrote through.
  Table& stored = session.open(table_path(host.tc, fleet::table), {.alias = "fleet_t"});
  const Row row = *stored.first(fleet::CZAK, Text(devhost::sample_order));
  EXPECT_EQ(row[fleet::fleetcislo], "");
  EXPECT_EQ(row[fleet::customerno], "FL-7788");
  EXPECT_EQ(row[fleet::chk_sl_ok], 1);
  EXPECT_EQ(row[fleet::sleva_mate], Decimal(12));
}

// The form holds the fleet rows under table buffering with a change of its own not saved:
// the right click stores the order's cleared code alone, and the form's change stays its own.
TEST_F(DiscountButton, ARightClickStoresOnlyTheOrdersCode) {
  // Under table buffering the row appended next waits in this cursor and is not stored until it is
  // saved.
  fleet_rows->set_buffering(Buffering::table_optimistic);
  Row other = fleet_rows->append();
  fleet_rows->set(other, fleet::czak, Text("ZA999999"));
  cmddiscount400 button(host.context, form);
  host.ui.answer(box_answer::yes);
  button.RightClick();
  // Still pending after the click, so the button neither saved nor dropped the form's own change.
  EXPECT_TRUE(fleet_rows->changed());
  Table& stored = session.open(table_path(host.tc, fleet::table), {.alias = "fleet_t"});
  EXPECT_EQ((*stored.first(fleet::CZAK, Text(devhost::sample_order)))[fleet::fleetcislo], "");
  EXPECT_FALSE(stored.first(fleet::CZAK, Text("ZA999999")).has_value());
  // Drops the pending row, so the test ends with nothing unsaved in the cursor.
  fleet_rows->revert();
}

TEST_F(DiscountButton, AClickRecomputesTheBillAndTheOperationsOnlyForTheirUsers) {
  cmddiscount400 button(host.context, form);
  button.Click();  // no distributor installed: the run fails and says so itself
  // The bill is recomputed for the order even though the run itself failed.
  EXPECT_EQ(form.recomputed, std::vector<std::string>{devhost::sample_order});
  EXPECT_EQ(form.operations.calls, "");
  EXPECT_EQ(host.ui.boxes().back().style, box_style::stop_icon);

  // Bit 16 of the user's switches: the editable list of operations is refreshed as well.
  app_serw application(host.context);
  host.context.goApp = &application;
  // 0xFFFF has bits 0 to 15 set and bit 16 clear, while 1 << 16 is bit 16 alone. The pair shows
  // that no lower bit triggers the refresh.
  for (Int switches : {Int{0xFFFF}, Int{1 << 16}}) {
    application.oZakOsna = Record();
    application.oZakOsna->set(osnaza_f::o_nastav, switches);
    // Emptied on each pass, so the string holds the calls of one click.
    form.operations.calls.clear();
    button.Click();
    EXPECT_EQ(form.operations.calls, switches == 1 << 16 ? "refresh;focus;buttons;" : "");
  }
  // One click before the loop and two inside it: the bill is recomputed on each of them, whatever
  // the switches say.
  EXPECT_EQ(form.recomputed.size(), 3u);
}

}  // namespace
}  // namespace dilna
