/*
 * Runs the fleet code check against a scripted distributor and reads back what it left in the
 * tables, in the order object and on the screen. The fixture points the host context at the
 * scripted distributor and at its own settings, so a check goes from the order object through the
 * recorded call into the fleet and order rows. Stored rows are read under a second alias, which
 * shows what was written and not what the host's alias still holds. A check on an order that
 * already has a code cancels the code without asking, so the order of the calls decides what a
 * test sees.
 */
#include <gtest/gtest.h>

#include "devhost/sample_workshop.h"
#include "distributors/fleet/check_elitcode.h"
#include "host/distributor_settings.h"
#include "host/table_homes.h"
#include "job_order/cuszakazka.h"
#include "schema/fleet.h"
#include "schema/job_orders.h"
#include "schema/warehouses.h"
#include "scripted_distributor.h"
#include "support/sample_installation.h"
#include "support/store_faults.h"

namespace dilna {
namespace {

using testing::ScriptedAnswer;

// The constructor leaves the order table on the sample order and the object filled with the same
// number, because the check works on both. It scripts an answer with a code, so a test that needs
// another reply replaces it before its first check.
struct FleetCode : ::testing::Test {
  FleetCode() {
    // The context only borrows the distributor and the settings. Both are members of the fixture,
    // so a test can change them between two checks.
    host.context.modules.distributor = &distributor;
    host.context.distributors = &settings;
    // Opened without an alias, the table is reached later as "aozak". The CZAK order is what the
    // seek by order number on the next line uses.
    Table& orders = session.open(table_path(host.tc, aozak::table), {.order = "CZAK"});
    EXPECT_TRUE(orders.seek(Text(devhost::sample_order)));
    order.s.order.czak = devhost::sample_order;
    // The two trailing blanks matter: the first test expects "45274649" in the sixth parameter, so
    // the number has to be trimmed before it is sent.
    order.s.order.orderer.ico = "45274649  ";
    answer("FL-7788");
  }
  // Replaces the scripted reply from now on. The lambda holds its own copy of the code, so a
  // temporary may be passed; an empty code plays a customer without a fleet code.
  void answer(const std::string& code) {
    distributor.answers["GetElitCustomerByRegistrationNo"] = [code](const ServiceParameters&) {
      return ScriptedAnswer{.eReturn = code};
    };
  }
  // Opens the table a second time under its name plus "_t", for example aozak as aozak_t, and
  // reuses that alias afterwards. A change pending in the host's alias does not show here, which
  // the buffering test relies on.
  Table& stored(const TableDef& def) {
    const std::string alias = std::string(def.name) + "_t";
    if (!session.is_open(alias)) session.open(table_path(host.tc, def), {.alias = alias});
    return session.table(alias);
  }
  // Looks for the fixed sample number, not for the number in the order object. A test that
  // renumbers the order has to search for the new number itself.
  std::optional<Row> fleet_row() { return stored(fleet::table).first(fleet::CZAK, Text(devhost::sample_order)); }
  // Dereferences without a test, so the sample order must still be stored under its own number.
  Row order_row() { return *stored(aozak::table).first(aozak::CZAK, Text(devhost::sample_order)); }
  // Uses a new service object for each call, so only the tables and the order object carry state
  // from one check to the next. The error text is copied because the service ends with the
  // function.
  int check() {
    check_elitcode service(host.context);
    const int result = service._check(&order);
    message = service.cErrorMessage;
    return result;
  }

  // The order of these members counts: host and session are references into sample, and keys and
  // order are built from host.
  testing::SampleInstallation sample;
  testing::TestHost& host = sample.host;
  testing::KeysAsTexts keys{host.texts, {"ELI", "ZIR"}};  // the tests tell the texts by their keys
  DataSession& session = sample.session;
  testing::ScriptedDistributor distributor;
  DistributorSettings settings;
  cuszakazka order{host.context};
  std::string message;
};

TEST_F(FleetCode, AFoundCodeIsStoredOnTheOrderItsObjectAndItsPayer) {
  EXPECT_EQ(check(), 1);
  // Stops the test here if no call was recorded, since the next line takes the first one by index.
  ASSERT_EQ(distributor.calls.size(), 1u);
  const auto& call = distributor.calls[0];
  EXPECT_EQ(call.service, "GetElitCustomerByRegistrationNo");
  EXPECT_TRUE(call.shown);
  EXPECT_EQ(call.login, "horak.kolin");
  EXPECT_EQ(call.password, "Kolin-2024");
  ASSERT_EQ(call.parameters.size(), 6u);
  const std::vector<std::string> names{"VIN", "PartnerID", "company", "login", "password", "registrationNo"};
  // Names are compared by position, so moving a parameter fails the test even when its value is
  // right.
  for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(call.parameters[i].first, names[i]);
  EXPECT_EQ(call.parameters[1].second, "CZ10482");
  EXPECT_EQ(call.parameters[2].second, "ELIT_CZ");
  EXPECT_EQ(call.parameters[5].second, "45274649");

  auto row = fleet_row();
  ASSERT_TRUE(row);
  EXPECT_EQ((*row)[fleet::fleetcislo], "FL-7788");
  EXPECT_EQ((*row)[fleet::customerno], "FL-7788");
  EXPECT_EQ((*row)[fleet::chk_fl_ok], 1);
  EXPECT_EQ(text::rtrim(order.s.order.header.zak_fleet), "FL-7788");
  ASSERT_TRUE(order.s.order.oFleet_400);
  EXPECT_EQ((*order.s.order.oFleet_400)[fleet::fleetcislo], "FL-7788");
  EXPECT_EQ(order_row()[aozak::f_id], 1);  // the sample distributor's supplier id
  EXPECT_EQ(order_row()[aozak::aobjed2], "Elit CZ, spol. s r.o.");
  ASSERT_EQ(host.ui.boxes().size(), 1u);
  // With the texts shown as keys, the box holds the key filled with blanks to eight characters:
  // five for ELI30 and three blanks.
  EXPECT_EQ(host.ui.boxes()[0].text, "ELI30   ");
  EXPECT_EQ(host.ui.boxes()[0].timeout, std::chrono::milliseconds(5000));

  // The second call cancels: the row goes, the payer is the holder again.
  EXPECT_EQ(check(), 1);
  // The count is still one: cancelling is decided from the stored code and asks the distributor
  // nothing.
  EXPECT_EQ(distributor.calls.size(), 1u);
  EXPECT_FALSE(fleet_row());
  EXPECT_EQ(text::rtrim(order.s.order.header.zak_fleet), "");
  // Cancelling empties the code but keeps the fleet record on the object, so it can still be
  // dereferenced.
  EXPECT_EQ((*order.s.order.oFleet_400)[fleet::fleetcislo], "");
  EXPECT_EQ(order_row()[aozak::f_id], 0);
  EXPECT_EQ(order_row()[aozak::aobjed2], order_row()[aozak::aobjed]);
  EXPECT_EQ(host.ui.boxes().back().text, "ELI33   ");
}

// Under the host's table buffering only the order's row is committed: a row that the host
// holds for another order stays its own to store or drop.
TEST_F(FleetCode, TheOrdersRowIsCommittedAloneUnderTableBuffering) {
  Table& orders = session.table("aozak");
  orders.set_buffering(Buffering::table_optimistic);
  // This row stays pending in the host's alias. A commit of the whole table would write it along
  // with the sample order.
  Row other = orders.append();
  orders.set(other, aozak::czak, Text("ZA999999"));
  // Brings the table back to the sample order before the check, away from the pending row.
  orders.go_top();
  ASSERT_TRUE(orders.seek(Text(devhost::sample_order)));
  EXPECT_EQ(check(), 1);
  EXPECT_EQ(order_row()[aozak::aobjed2], "Elit CZ, spol. s r.o.");
  // Two halves of one rule: the foreign row was not written, and the next line shows that it was
  // not dropped either.
  EXPECT_FALSE(stored(aozak::table).first(aozak::CZAK, Text("ZA999999")).has_value());
  EXPECT_TRUE(orders.changed());
}

// The order's payer that cannot be stored (its commit refused) is a failed step: the user is
// told so and the error is recorded without a dialog, instead of a success over a payer not saved.
TEST_F(FleetCode, APayerThatIsNotStoredFailsTheCall) {
  // Taken before any check, as the value that both passes must find again after their failure.
  const Text payer = order_row()[aozak::aobjed2];
  Table& orders = session.table("aozak");
  // Unbuffered the refusal raises as the field is set; under table buffering the commit refuses.
  for (const Buffering mode : {Buffering::none, Buffering::table_optimistic}) {
    SCOPED_TRACE(static_cast<int>(mode));
    orders.set_buffering(mode);
    // The fault is set by the store's name for the table, derived from its path, and lasts until
    // it is reset. It is lifted right after the check so that the clean-up below can write.
    faults(*sample.installation).fail_commit_of = sample.installation->table_name(table_path(host.tc, aozak::table));
    // Errors pile up over both passes, so each pass compares with the count it started from.
    const std::size_t recorded = host.errors.entries().size();
    EXPECT_EQ(check(), -1);
    faults(*sample.installation) = Faults{};
    ASSERT_EQ(host.errors.entries().size(), recorded + 1);
    EXPECT_FALSE(host.errors.entries().back().dialog);
    EXPECT_FALSE(message.empty());
    // Drops what the refused commit left pending under table buffering; otherwise the change would
    // be carried into what follows.
    orders.revert();
    EXPECT_EQ(order_row()[aozak::aobjed2], payer);
    EXPECT_EQ(host.ui.boxes().back().style, box_style::stop_icon);
    // Only the padded key is compared, because the box goes on with the error text after these
    // eight characters.
    EXPECT_EQ(host.ui.boxes().back().text.substr(0, 8), "ELI26   ");
    // Forget the code the call stored, so that the next call assigns again.
    Table& rows = stored(fleet::table);
    if (std::optional<Row> row = fleet_row()) rows.remove(*row);
    // The code is also held on the object, so removing the row alone would leave half of the
    // earlier assignment in place.
    order.s.order.oFleet_400.reset();
  }
}

// Both ways of having no code end alike, with result 1, the same box and no row. They differ in
// the call: an empty number is not sent at all, while a filled one is asked and answered with an
// empty code.
TEST_F(FleetCode, NoFleetCustomerOrNoRegistrationNumberLeavesNoRow) {
  for (const char* ico : {"", "45274649"}) {
    SCOPED_TRACE(ico);
    order.s.order.orderer.ico = ico;
    answer("");
    distributor.calls.clear();
    EXPECT_EQ(check(), 1);
    // The first character of an empty string is the terminating zero, so this expects no call for
    // "" and one for "45274649".
    EXPECT_EQ(distributor.calls.size(), *ico ? 1u : 0u);
    EXPECT_FALSE(fleet_row());
    EXPECT_EQ(order_row()[aozak::f_id], 0);
    EXPECT_EQ(host.ui.boxes().back().text, "ELI28   ");
  }
}

// A refusal gives 2 on both runs with the same text, so a stored refusal is not taken for a code
// to be cancelled.
TEST_F(FleetCode, ARefusalIsStoredOnceAndTheOrderKeepsItsPayer) {
  distributor.answers["GetElitCustomerByRegistrationNo"] = [](const ServiceParameters&) {
    return ScriptedAnswer{.lnChyba = 5, .lcChyba = "Zákazník neexistuje"};
  };
  const Text payer = order_row()[aozak::aobjed2];
  for (int run = 0; run < 2; ++run) {
    EXPECT_EQ(check(), 2);
    EXPECT_EQ(message, "ELI25\r\nZákazník neexistuje");
  }
  int rows = 0;
  // Adds one for each row marked -2. A second run that appended a row instead of reusing the first
  // would give 2 here.
  for (const Row& r : stored(fleet::table).find(fleet::CZAK, Text(devhost::sample_order)))
    rows += r[fleet::chk_fl_ok] == -2;
  EXPECT_EQ(rows, 1);
  EXPECT_EQ((*fleet_row())[fleet::chk_fl_ok], -2);
  EXPECT_EQ((*fleet_row())[fleet::fleetcislo], "");
  EXPECT_EQ(order_row()[aozak::aobjed2], payer);
  EXPECT_EQ(host.ui.boxes().back().style, box_style::stop_icon);
  // The box puts its own padded key and a line break before the message, which itself is a key, a
  // line break and the distributor's text.
  EXPECT_EQ(host.ui.boxes().back().text, "ELI26   \r\nELI25\r\nZákazník neexistuje");
}

// Without an order object the check cannot know which order failed, so it returns -2 and must not
// mark the stored row as refused. The row is prepared with 1, the value an accepted code gets.
TEST_F(FleetCode, AFailureWithoutAnOrderObjectLeavesAStoredCodeAlone) {
  Table& rows = stored(fleet::table);
  Row row = rows.append();
  rows.set(row, fleet::czak, Text(devhost::sample_order));
  rows.set(row, fleet::fleetcislo, Text("FL-1"));
  rows.set(row, fleet::chk_fl_ok, Int{1});
  rows.commit();
  check_elitcode service(host.context);
  EXPECT_EQ(service._check(nullptr), -2);
  EXPECT_EQ(service.cErrorMessage, "ELI23");
  EXPECT_EQ((*fleet_row())[fleet::fleetcislo], "FL-1");
  EXPECT_EQ((*fleet_row())[fleet::chk_fl_ok], 1);
}

// An order still numbered "Nová" takes the code on its object only; no fleet row is written under
// that number.
TEST_F(FleetCode, ANewOrderGetsItsCodeInMemoryOnly) {
  Table& orders = session.table("aozak");
  Row row = orders.current();
  orders.set(row, aozak::czak, Text("Nová"));
  orders.commit();
  // The row was renumbered, so the table is positioned again by the new number, and the object
  // gets the same number below.
  ASSERT_TRUE(orders.seek(Text("Nová")));
  order.s.order.czak = "Nová";
  EXPECT_EQ(check(), 1);
  EXPECT_FALSE(stored(fleet::table).first(fleet::CZAK, Text("Nová")));
  EXPECT_EQ((*order.s.order.oFleet_400)[fleet::fleetcislo], "FL-7788");
  EXPECT_EQ(host.ui.boxes().back().text, "ELI30   ");
}

// Whether brand 410 is served is the host's brand test to tell, whatever its list of brands.
TEST_F(FleetCode, Brand410LeasingOrdersAreNotAskedWhenTheHostServesTheBrand) {
  settings.fleet_leasing_ico = "45274649";
  // The served pass has to come first: it stores no code, so the second pass still asks. The other
  // way round, the stored code would be cancelled and the box would be a different one.
  for (const bool served : {true, false}) {
    // The list is set against the brand test on purpose: it reads "0410" when the brand is served
    // and "410" when it is not. A check that compared list entries would get both passes wrong.
    host.tc.aZnacPodpory = {"400", served ? "0410" : "410"};
    // Answers 1 only for mode 0 and a list of exactly brand 410, so asking in another way counts
    // as not served.
    host.tc.znacPodp = [served](int mode, const std::vector<int>& brands) {
      return served && mode == 0 && brands == std::vector<int>{410} ? 1 : 0;
    };
    distributor.calls.clear();
    check_elitcode service(host.context);
    // The record with status 3 and the configured number equal to the orderer's are the same in
    // both passes; only the brand test differs.
    service.oZak_410 = Record();
    service.oZak_410->set("status", Value(Int{3}));
    service._check(&order);
    EXPECT_EQ(distributor.calls.empty(), served) << served;
    if (served) {
      EXPECT_EQ(host.ui.boxes().back().text, "ELI28   ");
    }
  }
}

TEST_F(FleetCode, CredentialsComeFromTheFirstCompleteDistributorSupplierInTheTablesOrder) {
  answer("");  // no fleet customer: nothing is stored, so every check asks again
  Table& suppliers = session.open(table_path(host.tc, skdoda::table), {.alias = "skdoda"});
  // Appends a supplier of the distributor's brand. Through the arguments a test decides which
  // fields are filled and so whether the row is complete.
  auto add = [&](const char* code, Int id, const char* dealer, const char* login, const char* password) {
    Row row = suppliers.append();
    suppliers.set(row, skdoda::dodavatel, Text(code));
    suppliers.set(row, skdoda::d_id, id);
    suppliers.set(row, skdoda::znacka_id, brand::first_distributor);
    suppliers.set(row, skdoda::jwsklm, Text(dealer));
    suppliers.set(row, skdoda::wwwlogin, Text(login));
    suppliers.set(row, skdoda::wwwpasw, Text(password));
  };
  // Runs one check and returns the supplier id it chose with the login, password and partner
  // number it sent. The calls are cleared first, so index 0 is the call of this run.
  auto asked_with = [&] {
    distributor.calls.clear();
    check_elitcode service(host.context);
    service._check(&order);
    EXPECT_EQ(distributor.calls.size(), 1u);
    return std::tuple(service.d_id, distributor.calls.at(0).login, distributor.calls.at(0).password,
                      distributor.calls.at(0).parameters.at(1).second);
  };
  // The sample's distributor row loses its password; the next complete row serves.
  Row sample_row = *suppliers.first(skdoda::DODAVATEL, Text("ELIT"));
  suppliers.set(sample_row, skdoda::wwwpasw, Text());
  // The blanks around the values are there to be trimmed; the expected values on the next line
  // have none.
  add("BRNO", 7, " CZ20001", " brno.servis", "Brno-1 ");
  EXPECT_EQ(asked_with(), std::tuple(Int{7}, "brno.servis", "Brno-1", "CZ20001"));

  // In the caller's order by supplier code, a row appended later can come first.
  add("ADAM", 8, "CZ30001", "adam.servis", "Adam-1");
  // Sorted by code, ADAM comes before BRNO although it was appended after it, so the choice must
  // follow the caller's order and not the order of entry.
  suppliers.set_order("DODAVATEL");
  EXPECT_EQ(asked_with(), std::tuple(Int{8}, "adam.servis", "Adam-1", "CZ30001"));

  // With no complete row the call still goes, with empty credentials.
  for (Row row : suppliers.all()) suppliers.set(row, skdoda::wwwlogin, Text());
  EXPECT_EQ(asked_with(), std::tuple(Int{0}, "", "", ""));
}

// Each variant from 1 to 4 is paired with its company code, and 5, which has none of its own,
// falls back to the code of variant 1.
TEST_F(FleetCode, CompanyCodeFollowsTheNationalVariant) {
  for (auto [variant, code] : std::vector<std::pair<int, std::string>>{
           {1, "ELIT_CZ"}, {2, "ELIT_SK"}, {3, "ELIT_PL"}, {4, "ELIT_UA"}, {5, "ELIT_CZ"}}) {
    host.tc.iNarodSpec = variant;
    distributor.calls.clear();
    check_elitcode service(host.context);
    service._check(&order);
    ASSERT_EQ(distributor.calls.size(), 1u);
    EXPECT_EQ(distributor.calls[0].parameters[2].second, code);
    // Without this second check the next pass would find the stored code, cancel it and make no
    // call, and the expected single call would be missing.
    check_elitcode(host.context)._check(&order);  // cancels again
  }
}

}  // namespace
}  // namespace dilna
