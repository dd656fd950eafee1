#include <gtest/gtest.h>

#include "devhost/sample_workshop.h"
#include "distributors/fleet/allow_billing.h"
#include "distributors/fleet/get_discount.h"
#include "host/table_homes.h"
#include "schema/fleet.h"
#include "schema/job_orders.h"
#include "schema/stock.h"
#include "support/sample_installation.h"

namespace dilna {
namespace {

struct PreInvoiceCheck : ::testing::Test {
  PreInvoiceCheck() {
    orders = &session.open(table_path(host.tc, aozak::table), {.order = "CZAK"});
    EXPECT_TRUE(orders->seek(Text(devhost::sample_order)));
    cursor = &session.create_cursor("c_skarty", c_skarty::table);
    fleet_rows = &session.open(table_path(host.tc, fleet::table));
    Row row = fleet_rows->append();
    fleet_rows->set(row, fleet::czak, Text(devhost::sample_order));
  }
  void order(const Text& odometer, const Text& vin, Int discounts_state) {
    Row row = orders->current();
    orders->set(row, aozak::atachom, odometer);
    orders->set(row, aozak::akaros, vin);
    Row fleet_row = *fleet_rows->first(fleet::CZAK, Text(devhost::sample_order));
    fleet_rows->set(fleet_row, fleet::chk_sl_ok, discounts_state);
  }
  void part(Int group) {
    Row row = cursor->append();
    cursor->set(row, skarty::skupina, group);
  }

  testing::SampleInstallation sample;
  testing::TestHost& host = sample.host;
  testing::KeysAsTexts keys{host.texts, {"ELI", "ZIR"}};  // the tests tell the texts by their keys
  DataSession& session = sample.session;
  Table* orders = nullptr;
  Table* cursor = nullptr;
  Table* fleet_rows = nullptr;
};

TEST_F(PreInvoiceCheck, FindingsAreCollectedInOrder) {
  struct Case {
    const char* odometer;
    const char* vin;
    Int state;
    std::vector<Int> groups;
    int result;
    std::string findings;
  };
  const Int own = discount_group::distributor_parts, other = discount_group::other_parts;
  const std::vector<Case> cases{
      {"0", "", 1, {own, other}, 2, "      - ELI7\r\n      - ELI8\r\n"},
      {"123456", "TMBJJ7NE0J0123456", 0, {}, 1, ""},
      {"123456", "TMBJJ7NE0J0123456", 1, {own, 0}, 2, "      - ELI10\r\n"},
      {"123456", "TMBJJ7NE0J0123456", -1, {own}, 2, "      - ELI9\r\n"},
      {"km 5", "TMBJJ7NE0J0123456", 1, {}, 2, "      - ELI7\r\n"},
      {"0.5.1", "TMBJJ7NE0J0123456", 1, {}, 1, ""},  // reads 0.5, which is not 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.odometer + std::string(" ") + std::to_string(c.state));
    order(c.odometer, c.vin, c.state);
    for (Row row : cursor->all()) cursor->remove(row);
    for (Int g : c.groups) part(g);
    const std::size_t boxes = host.ui.boxes().size();
    allow_billing check(host.context);
    EXPECT_EQ(check._check(), c.result);
    EXPECT_EQ(check.cHlaseni, c.findings);
    if (c.findings.empty()) {
      EXPECT_EQ(host.ui.boxes().size(), boxes);
    } else {
      EXPECT_EQ(host.ui.boxes().back().text, "ELI13\r\n" + c.findings + "   ");
      EXPECT_EQ(host.ui.boxes().back().style, box_style::exclamation_icon);
    }
  }
}

TEST_F(PreInvoiceCheck, AnOrderWithoutAFleetRowFails) {
  Row row = *fleet_rows->first(fleet::CZAK, Text(devhost::sample_order));
  fleet_rows->remove(row);
  allow_billing check(host.context);
  EXPECT_EQ(check._check(), -2);
  EXPECT_EQ(host.ui.boxes().back().text, "ELI11   \r\nELI4");
}

TEST_F(PreInvoiceCheck, AFleetTableThatCannotBeOpenedFailsWithTheTableSetsMessage) {
  session.close("fleet");
  testing::TempFolder elsewhere;
  host.tc.cfn_dataroot = elsewhere.path().string() + "/";  // a data root without the fleet table
  allow_billing check(host.context);
  EXPECT_EQ(check._check(), -1);
  EXPECT_EQ(check.cErrorMessage.rfind(
                host.texts.PS("QOR30419") + ": " + host.tc.cfn_dataroot + "400\\free\\fleet.dbf\r\n(", 0),
            0u);
  EXPECT_EQ(host.ui.boxes().back().text, "ELI11   \r\n" + check.cErrorMessage);
  EXPECT_EQ(host.ui.boxes().back().style, box_style::stop_icon);
  EXPECT_FALSE(session.is_open("fleet"));
}

}  // namespace
}  // namespace dilna
