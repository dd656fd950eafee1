/*
 * Runs the discount calculation for one order against a scripted distributor and compares the
 * resulting stock and fleet rows. The run takes the customer number from the order's fleet row,
 * fetches the percentages in one call, then asks for the group of each listed part and writes
 * prices. The fixture supplies what this path needs: an order as the current row, a buffered stock
 * table, a cursor naming the parts and a fleet row. Tests read stock through a second alias, so a
 * price counts only once the run has committed it.
 */
#include <gtest/gtest.h>

#include "devhost/sample_workshop.h"
#include "distributors/fleet/get_discount.h"
#include "host/table_homes.h"
#include "schema/fleet.h"
#include "schema/job_orders.h"
#include "schema/stock.h"
#include "scripted_distributor.h"
#include "support/sample_installation.h"
#include "support/store_faults.h"

namespace dilna {
namespace {

using testing::ScriptedAnswer;

// The table pointers belong to the session and serve the tests for preparing and reading rows; the
// fixture frees none of them.
struct FleetDiscount : ::testing::Test {
  FleetDiscount() {
    host.context.modules.distributor = &distributor;
    orders = &session.open(table_path(host.tc, aozak::table), {.order = "CZAK"});
    EXPECT_TRUE(orders->seek(Text(czak)));
    // Table buffering makes commits visible as a rule: what the run sets but does not commit stays
    // in this alias and is missing from stored_part().
    stock = &session.open(table_path(host.tc, skarty::table), {.buffering = Buffering::table_optimistic});
    cursor = &session.create_cursor("c_skarty", c_skarty::table);
    fleet_rows = &session.open(table_path(host.tc, fleet::table));
    Row row = fleet_rows->append();
    fleet_rows->set(row, fleet::czak, czak);
    fleet_rows->set(row, fleet::customerno, Text("FL-7788"));
    // An older percentage that tells two outcomes apart: a successful run replaces it with 0, a
    // refused list leaves it at 3.
    fleet_rows->set(row, fleet::sleva_mato, Decimal(3));
    // ELIT_PARTS comes twice, with 10 and 12, and the tests expect 12, the later entry. There is
    // no entry for other parts, so those get 0 %.
    distributor.answers["GetElitCustomerDiscountList"] = [](const ServiceParameters&) {
      return ScriptedAnswer{.eReturn =
                                std::vector<AnswerRecord>{{{"discountCode", "OPERATIONS"}, {"discountPct", "7"}},
                                                          {{"discountCode", "ELIT_PARTS"}, {"discountPct", "10"}},
                                                          {{"discountCode", "ELIT_PARTS"}, {"discountPct", "12"}}}};
    };
    // Decides by the fourth parameter, the item number: BAD is refused, a number starting with E
    // belongs to the distributor's parts, and the rest get XX, which the tests expect to count as
    // other parts.
    distributor.answers["GetElitDiscountCode"] = [](const ServiceParameters& p) {
      if (p[3].second == "BAD") return ScriptedAnswer{.lnChyba = 1, .lcChyba = "Neznámý díl"};
      return ScriptedAnswer{.eReturn = std::string(p[3].second.starts_with("E") ? "ELIT_PARTS" : "XX")};
    };
  }
  // A stored stock row of an order, also listed in the order's cursor.
  Int part(const Text& owner, const Text& number, Decimal price, Decimal slot3_price = Decimal()) {
    Row row = stock->append();
    stock->set(row, skarty::czak, owner);
    stock->set(row, skarty::sjkpov, number);
    stock->set(row, skarty::socena, price);
    stock->set(row, skarty::skcenac, price);
    stock->set(row, skarty::socena3, slot3_price);
    stock->set(row, skarty::skcena3, slot3_price);
    // Commits this row alone. A commit of the whole table would also store the change that one of
    // the tests keeps pending on another row.
    EXPECT_TRUE(stock->commit_row(row));
    // The cursor row carries only the id; owner and prices are in the stock table.
    Row listed = cursor->append();
    cursor->set(listed, skarty::id, row[skarty::id]);
    return row[skarty::id];
  }
  // Gives a blank row when the id is not stored, so a missing part shows as a failed comparison
  // instead of an empty optional being read.
  Row stored_part(Int id) {
    if (!session.is_open("skarty_t")) session.open(table_path(host.tc, skarty::table), {.alias = "skarty_t"});
    const std::optional<Row> row = session.table("skarty_t").first(skarty::ID, id);
    return row ? *row : session.table("skarty_t").blank();
  }
  // Reads through the alias that the tests write with, so a pending value would show too, and
  // needs the fleet row to exist.
  Row fleet_row() { return *fleet_rows->first(fleet::CZAK, czak); }

  testing::SampleInstallation sample;
  testing::TestHost& host = sample.host;
  testing::KeysAsTexts keys{host.texts, {"ELI", "ZIR"}};  // the tests tell the texts by their keys
  DataSession& session = sample.session;
  testing::ScriptedDistributor distributor;
  Text czak = devhost::sample_order;
  Table* orders = nullptr;
  Table* stock = nullptr;
  Table* cursor = nullptr;
  Table* fleet_rows = nullptr;
};

TEST_F(FleetDiscount, OwnPartsGetTheirGroupDiscountAndEveryChangedRowIsCommitted) {
  const Int own = part(czak, "E-100", Decimal(1000));
  const Int other = part(czak, "O-200", Decimal(1000));
  get_discount run(host.context);
  EXPECT_EQ(run._write_discount(), 1);
  EXPECT_EQ(stored_part(own)[skarty::skupina], discount_group::distributor_parts);
  EXPECT_EQ(stored_part(own)[skarty::sslev], Decimal(12));
  // 12 % off the list price of 1000 leaves 880.
  EXPECT_EQ(stored_part(own)[skarty::skcenac], Decimal(880));
  // No OTHER_PARTS in the list: 0 %, the list price.
  EXPECT_EQ(stored_part(other)[skarty::skupina], discount_group::other_parts);
  EXPECT_EQ(stored_part(other)[skarty::sslev], Decimal(0));
  EXPECT_EQ(stored_part(other)[skarty::skcenac], Decimal(1000));
  EXPECT_EQ(fleet_row()[fleet::chk_sl_ok], 1);
  EXPECT_EQ(fleet_row()[fleet::sleva_prac], Decimal(7));
  EXPECT_EQ(fleet_row()[fleet::sleva_mate], Decimal(12));
  // The stored 3 is overwritten with 0 because the accepted list has nothing for other parts.
  EXPECT_EQ(fleet_row()[fleet::sleva_mato], Decimal(0));
  ASSERT_GE(distributor.calls.size(), 3u);
  EXPECT_EQ(
      distributor.calls[0].parameters,
      (ServiceParameters{
          {"company", "ELIT_CZ"}, {"login", "horak.kolin"}, {"password", "Kolin-2024"}, {"customerNo", "FL-7788"}}));
  // The first call is the list; the parts follow in the order of the cursor, so E-100 is asked
  // first.
  EXPECT_EQ(distributor.calls[1].parameters[3], (std::pair<std::string, std::string>{"itemNo", "E-100"}));
  EXPECT_EQ(host.ui.boxes().back().text, "ELI45   ");
}

// What the run stores and cannot store (its commit refused) fails the run: the user gets the
// error box and the error is recorded without a dialog, instead of a success over lost rows.
TEST_F(FleetDiscount, ARefusedCommitOfTheStockOrTheFleetRowFailsTheRun) {
  // Buffered like the stock, so that the refusal meets the commit of the fleet row and not the
  // setting of a field.
  fleet_rows->set_buffering(Buffering::table_optimistic);
  for (const TableDef* refused : {&fleet::table, &skarty::table}) {
    SCOPED_TRACE(refused->name);
    // Each pass lists a fresh part. It is committed before the fault is set, so only the run's own
    // commit can be refused.
    part(czak, "E-100", Decimal(1000));
    faults(*sample.installation).fail_commit_of = sample.installation->table_name(table_path(host.tc, *refused));
    const std::size_t recorded = host.errors.entries().size();
    get_discount run(host.context);
    EXPECT_EQ(run._write_discount(), -1);
    faults(*sample.installation) = Faults{};
    ASSERT_EQ(host.errors.entries().size(), recorded + 1);
    EXPECT_FALSE(host.errors.entries().back().dialog);
    EXPECT_EQ(host.ui.boxes().back().text.substr(0, 8), "ELI43   ");
    // Both tables may still hold changes of the failed run, and the cursor still names its part;
    // all three are cleared so that the second pass starts clean.
    stock->revert();
    fleet_rows->revert();
    cursor->zap();
  }
}

// The run stores the stock rows it changed, each alone; a change the order form still holds
// on another stock row stays pending, for the form to save or revert.
TEST_F(FleetDiscount, TheHostsPendingChangeOfAnotherStockRowStaysPending) {
  Row held = stock->append();
  stock->set(held, skarty::czak, Text("ZK990001"));
  stock->set(held, skarty::sjkpov, Text("X-1"));
  ASSERT_TRUE(stock->commit());
  // The store now has X-1 and the alias X-2. The run must leave this difference as it is while it
  // commits its own row in the same table.
  stock->set(held, skarty::sjkpov, Text("X-2"));
  const Int own = part(czak, "E-100", Decimal(1000));
  get_discount run(host.context);
  EXPECT_EQ(run._write_discount(), 1);
  EXPECT_EQ(stored_part(own)[skarty::skcenac], Decimal(880));
  EXPECT_EQ(text::rtrim(stored_part(held[skarty::id])[skarty::sjkpov]), "X-1");
  EXPECT_TRUE(stock->changed());
  // The buffered view still shows X-2, so the pending value itself survived and not just the flag
  // that something changed.
  EXPECT_EQ(text::rtrim((*stock->first(skarty::ID, held[skarty::id]))[skarty::sjkpov]), "X-2");
}

TEST_F(FleetDiscount, AShareOfAParentDiscountsOnlyItsSlot) {
  // Makes the order a share of a parent: the parts are stored under the parent's number, and "3"
  // picks the fields with that digit.
  Row row = orders->current();
  orders->set(row, aozak::czakr, Text("Z0999999"));
  orders->set(row, aozak::atypr, Text("3"));
  orders->commit();
  const Int shared = part("Z0999999", "O-1", Decimal(500), Decimal(200));
  distributor.answers["GetElitCustomerDiscountList"] = [](const ServiceParameters&) {
    return ScriptedAnswer{.eReturn =
                              std::vector<AnswerRecord>{{{"discountCode", "OTHER_PARTS"}, {"discountPct", "25"}}}};
  };
  EXPECT_EQ(get_discount(host.context)._write_discount(), 1);
  EXPECT_EQ(stored_part(shared)[skarty::sslev3], Decimal(25));
  // 25 % off the slot's 200 leaves 150, while the full price of 500 and its discount stay
  // untouched below.
  EXPECT_EQ(stored_part(shared)[skarty::skcena3], Decimal(150));
  EXPECT_EQ(stored_part(shared)[skarty::sslev], Decimal(0));
  EXPECT_EQ(stored_part(shared)[skarty::skcenac], Decimal(500));
}

TEST_F(FleetDiscount, ARefusedListChangesNoPartAndKeepsTheStoredPercentages) {
  const Int own = part(czak, "E-100", Decimal(1000));
  distributor.answers["GetElitCustomerDiscountList"] = [](const ServiceParameters&) {
    return ScriptedAnswer{.lnChyba = 3, .lcChyba = "Zákazník nemá smlouvu"};
  };
  get_discount run(host.context);
  EXPECT_EQ(run._write_discount(), -1);
  EXPECT_EQ(run.cErrorMessage, "ELI41\r\nZákazník nemá smlouvu");
  // Only the list was asked for: after a refusal no part is looked up, so no group or price can
  // change.
  EXPECT_EQ(distributor.calls.size(), 1u);
  EXPECT_EQ(stored_part(own)[skarty::skupina], 0);
  EXPECT_EQ(fleet_row()[fleet::chk_sl_ok], -1);
  // The fleet row keeps the same text as the service object, which lets the reason be read after
  // the run has ended.
  EXPECT_EQ(fleet_row()[fleet::chk_sl_msg], "ELI41\r\nZákazník nemá smlouvu");
  EXPECT_EQ(fleet_row()[fleet::sleva_mato], Decimal(3));
  EXPECT_EQ(host.ui.boxes().back().style, box_style::stop_icon);
}

// The run does not undo finished work: E-100 comes before BAD, so it keeps its 12 %, and the
// percentages of the accepted list stay stored although the result is -1.
TEST_F(FleetDiscount, APartWithoutACodeStopsTheRunAfterTheRowsBeforeIt) {
  const Int first = part(czak, "E-100", Decimal(1000));
  const Int bad = part(czak, "BAD", Decimal(1000));
  get_discount run(host.context);
  EXPECT_EQ(run._write_discount(), -1);
  EXPECT_EQ(run.cErrorMessage, "ELI42\r\nNeznámý díl");
  EXPECT_EQ(stored_part(first)[skarty::sslev], Decimal(12));
  EXPECT_EQ(stored_part(bad)[skarty::skupina], 0);
  EXPECT_EQ(fleet_row()[fleet::chk_sl_ok], -1);
  EXPECT_EQ(fleet_row()[fleet::sleva_mate], Decimal(12));
}

// The fleet row supplies the customer number. Without it the run ends with -2, apart from the -1
// of a run that started and failed, and makes no call.
TEST_F(FleetDiscount, AnOrderWithoutAFleetRowIsRefusedBeforeAnyCall) {
  Row row = fleet_row();
  fleet_rows->remove(row);
  get_discount run(host.context);
  EXPECT_EQ(run._write_discount(), -2);
  EXPECT_EQ(run.cErrorMessage, "ELI4");
  EXPECT_TRUE(distributor.calls.empty());
}

}  // namespace
}  // namespace dilna
