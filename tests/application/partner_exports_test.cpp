/*
 * Checks the exports to partners and the one-time upgrade of user rights. For the exports, the
 * account and company codes in the host's settings and the action decide which method gen_xml
 * calls on the support module; FakeExports takes the module's place, notes the calls and can fail
 * in several ways. A failed export is expected as a recorded error, never as an exception, and a
 * refused fleet invoice as a message box. RightsUpgrade prepares the rights table and the list of
 * scripts that skript_tvorba_dbps then changes.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "application/order_services.h"
#include "host/job_order_view.h"
#include "host/support_module.h"
#include "sample_company.h"
#include "schema/workshop_admin.h"

namespace dilna::testing {
namespace {

// An order with a fixed number. An empty fleet means that it is not a fleet order, which keeps the
// ELIT export from running.
struct Order final : JobOrderView {
  std::string fleet;
  std::string czak() const override { return "ZA000001"; }
  std::string zak_fleet() const override { return fleet; }
};

// The support module's xml object, with the methods it has and the fleet outcome it reports.
class FakeExports final : public SupportModule {
 public:
  // Filled only when a call ends normally; a call that raises leaves no entry here.
  std::vector<std::string> called;
  // Xml_Faktura_Zofu is left out on purpose, so a test can show what happens without it and then
  // add it.
  std::vector<std::string> methods{"Xml_Zakazka_Z7", "Xml_Faktura_Z7", "Xml_Faktura_Plov", "Xml_Faktura_Elit"};
  // Empty means that the export reports no fleet outcome, and then there is no message either.
  std::optional<int> fleet_result;
  std::string fleet_message;
  // What the export's call raises: nothing, a run-time error of the suite, or an exception of
  // the standard library from the module's own code.
  enum class Raises { nothing, error, standard_exception } raises = Raises::nothing;
  bool makes_no_xml = false;
  const Context* context = nullptr;  // when set, the data session of each call is noted
  std::vector<const DataSession*> sessions;

  // The object returned refers back to this module through owner, which is set before it is handed
  // out, so the module has to outlive it.
  std::unique_ptr<PartnerXmlExport> create_xml() override {
    if (makes_no_xml) return nullptr;
    struct Xml final : PartnerXmlExport {
      FakeExports* owner;
      bool has_method(std::string_view name) const override {
        return std::find(owner->methods.begin(), owner->methods.end(), name) != owner->methods.end();
      }
      void call(std::string_view method, JobOrderView&) override {
        // Noted before anything is raised, so the session is known for a failing call as well.
        if (owner->context != nullptr) owner->sessions.push_back(owner->context->data);
        if (owner->raises == Raises::error) throw Error(error_number::general, "export failed");
        if (owner->raises == Raises::standard_exception) throw std::out_of_range("export failed");
        owner->called.emplace_back(method);
      }
      std::optional<int> iElitFleetResult() const override { return owner->fleet_result; }
      std::optional<std::string> cElitFleetErrMes() const override {
        return owner->fleet_result ? std::optional(owner->fleet_message) : std::nullopt;
      }
    };
    auto xml = std::make_unique<Xml>();
    xml->owner = this;
    return xml;
  }
  // The exports need neither tasks nor communication, so both are answered with null.
  std::unique_ptr<SupportTasks> create_tasks() override { return nullptr; }
  std::unique_ptr<Communication> create_komunik(int) override { return nullptr; }
};

TEST_F(SampleCompany, PartnerExportsByAccountAndCompanyCode) {
  FakeExports support;
  context().modules.support = &support;
  Order order;
  struct Case {
    const char* action;
    const char* account;
    const char* company;
    std::vector<std::string> called;
  };
  // Each row gives an action, an account and a company code with the calls expected. MIRKA uses
  // the methods of Z7, and an unknown action calls nothing.
  const Case cases[] = {
      {partner_action::order_created, "Z7", "", {"Xml_Zakazka_Z7"}},
      {partner_action::order_created, "MIRKA", "", {"Xml_Zakazka_Z7"}},
      {partner_action::order_created, "PLOV", "", {}},
      {partner_action::order_closed, "Z7", "ZOFU", {"Xml_Faktura_Z7"}},  // the first matching row wins
      {partner_action::order_closed, "", "ZOFU", {}},                    // its method is missing
      {partner_action::order_closed, "PLOV", "", {"Xml_Faktura_Plov"}},
      {partner_action::order_closed, "MIRKA", "", {"Xml_Faktura_Z7"}},
      {partner_action::order_closed, "ELIT", "", {}},  // not a fleet order
      {"JINA_AKCE", "Z7", "", {}},
  };
  for (const Case& c : cases) {
    // The list grows with each call, so it is emptied to show this case alone.
    support.called.clear();
    host.tc.cKodUcta = c.account;
    host.tc.cKodFirmy = c.company;
    gen_xml(context(), c.action, order);
    EXPECT_EQ(support.called, c.called) << c.action << " " << c.account << " " << c.company;
  }
  // With the method present the same codes lead to a call, which shows that the missing method
  // alone kept the earlier case silent.
  support.methods.push_back("Xml_Faktura_Zofu");
  support.called.clear();
  host.tc.cKodUcta = "";
  host.tc.cKodFirmy = "ZOFU";
  gen_xml(context(), partner_action::order_closed, order);
  EXPECT_EQ(support.called, std::vector<std::string>{"Xml_Faktura_Zofu"});
  EXPECT_TRUE(host.ui.boxes().empty());
}

TEST_F(SampleCompany, FleetInvoiceExportShowsItsRefusal) {
  FakeExports support;
  context().modules.support = &support;
  Order order;
  order.fleet = "FL01";
  host.tc.cKodUcta = "ELIT";

  // Result 1 is a success and shows nothing.
  support.fleet_result = 1;
  gen_xml(context(), partner_action::order_closed, order);
  EXPECT_TRUE(host.ui.boxes().empty());

  // Result 0 is a refusal. The module's own message is shown if there is one, otherwise the host's
  // text ELI21, each with three blanks after it.
  support.fleet_result = 0;
  support.fleet_message = "Faktura již byla vyúčtována";
  gen_xml(context(), partner_action::order_closed, order);
  support.fleet_message = "";
  gen_xml(context(), partner_action::order_closed, order);
  ASSERT_EQ(host.ui.boxes().size(), 2u);
  EXPECT_EQ(host.ui.boxes()[0].text, "Faktura již byla vyúčtována   ");
  EXPECT_EQ(host.ui.boxes()[0].style, box_style::exclamation_icon);
  EXPECT_EQ(host.ui.boxes()[0].title, context().goLn.PS("ELI22"));
  EXPECT_EQ(host.ui.boxes()[1].text, context().goLn.PS("ELI21") + "   ");
  // The export ran all three times; a refusal is known only from the result read after the call.
  EXPECT_EQ(support.called.size(), 3u);
}

TEST_F(SampleCompany, PartnerExportsNeverRaise) {
  Order order;
  host.tc.cKodUcta = "Z7";
  // Without a support module there is nothing to export to, which is an ordinary state and not an
  // error.
  gen_xml(context(), partner_action::order_created, order);  // no support module: nothing, nothing recorded
  EXPECT_TRUE(recorded_errors().empty());

  for (const auto raises : {FakeExports::Raises::error, FakeExports::Raises::standard_exception}) {
    // Records pile up over the passes, so each pass compares with the count it started from.
    const std::size_t before = recorded_errors().size();
    FakeExports support;
    support.raises = raises;
    context().modules.support = &support;
    support.context = &context();
    // Passed in place of the context's session, to show that the caller's own is put back even
    // when the export raises.
    DataSession other(connections);
    EXPECT_NO_THROW(gen_xml(context(), partner_action::order_created, order, &other));
    ASSERT_EQ(recorded_errors().size(), before + 1);
    // An exception of the standard library is recorded under the same number as the suite's own
    // general error.
    EXPECT_EQ(recorded_errors().back(), (std::pair<int, bool>{error_number::general, true}));
    EXPECT_EQ(support.sessions, (std::vector<const DataSession*>{&other}));  // the export ran in the given session
    EXPECT_EQ(context().data, &session);
  }
}

TEST_F(SampleCompany, AnExportObjectThatIsNotMadeIsAFailedCreationRecordedQuietly) {
  FakeExports support;
  support.makes_no_xml = true;  // installed without its xml class
  context().modules.support = &support;
  Order order;
  // Without a fleet the ELIT case would end before an export object was asked for.
  order.fleet = "FL01";
  struct Case {
    const char* action;
    const char* account;
    const char* company;
  };
  // Three ways in which gen_xml uses the object. Each has to notice the null before its first use
  // of it.
  const Case cases[] = {
      {partner_action::order_created, "Z7", ""},
      {partner_action::order_closed, "", "ZOFU"},  // a method looked for first
      {partner_action::order_closed, "ELIT", ""},  // a result read afterwards
  };
  for (const Case& c : cases) {
    const std::size_t before = recorded_errors().size();
    host.tc.cKodUcta = c.account;
    host.tc.cKodFirmy = c.company;
    EXPECT_NO_THROW(gen_xml(context(), c.action, order));
    ASSERT_EQ(recorded_errors().size(), before + 1) << c.account << c.company;
    // Recorded as a missing class and not as a general error, since no export ever started.
    EXPECT_EQ(recorded_errors().back(), (std::pair<int, bool>{error_number::class_missing, true}));
    EXPECT_TRUE(host.ui.boxes().empty());
  }
}

// Holds the rights table and the list of scripts open for the tests. The upgrade itself is run
// only after the rights table is closed or held by another station.
class RightsUpgrade : public SampleCompany {
 protected:
  RightsUpgrade() {
    // The table may be part of the sample data already; it is created only where it is missing,
    // and has the same alias either way.
    rights = &(session.exists(data("uzivatel/uzivpp_d"))
                   ? open("uzivatel/uzivpp_d", "UZIVATEL")
                   : session.create(data("uzivatel/uzivpp_d"), uzivpp_d::table, {.alias = "UZIVATEL"}));
    scripts = &session.create_cursor("skripty", skripty::table);
  }
  Row add(Int user, Int application, Int group, const std::string& list) {
    Row row = rights->append();
    rights->set(row, uzivpp_d::uzi_id, user);
    rights->set(row, uzivpp_d::apl_id, application);
    rights->set(row, uzivpp_d::upp_1id, group);
    rights->set(row, uzivpp_d::upp_sezn, list);
    return row;
  }
  // Gives "?" when there is no such row, so a missing row cannot be mistaken for an empty list.
  std::string list_of(Int user, Int application) {
    for (const Row& row : rights->all())
      if (row[uzivpp_d::uzi_id] == user && row[uzivpp_d::apl_id] == application) return row[uzivpp_d::upp_sezn];
    return "?";
  }
  // Points at the open table and has to be set again once that table was closed and opened anew.
  Table* rights = nullptr;
  Table* scripts = nullptr;
};

TEST_F(RightsUpgrade, CreditNoteOrdersFollowTheRightToCreateOrders) {
  // Forty zeros for positions 2 to 41. With one character before them, the next one after them is
  // position 42, the right under test.
  const std::string blank41(40, '0');
  add(1, 106, 3, "1" + blank41 + " " + "77");  // position 42 blank: takes position 1
  add(2, 106, 3, "0" + blank41 + " ");
  add(3, 106, 3, "1" + blank41 + "0");  // position 42 set already
  add(4, 106, 3, "1");                  // shorter than 42: blank there
  add(5, 106, 2, "1" + blank41 + " ");  // another right group
  add(6, 107, 3, "1" + blank41 + " ");  // another application
  ASSERT_TRUE(rights->commit());
  // Closed so that the upgrade opens the table itself; the check at the end then shows that it
  // also closed it.
  session.close("UZIVATEL");

  skript_tvorba_dbps(context());

  Table& stored = open("uzivatel/uzivpp_d", "check");
  // The table behind the old pointer is closed, and list_of reads through this one.
  rights = &stored;
  // Position 42 takes the "1" of position 1, and the "77" behind it stays where it was.
  EXPECT_EQ(list_of(1, 106), "1" + blank41 + "1" + "77");
  EXPECT_EQ(list_of(2, 106), "0" + blank41 + "0");
  EXPECT_EQ(list_of(3, 106), "1" + blank41 + "0");
  // The list is filled up with blanks for positions 2 to 41, so that the copied right lands at 42.
  EXPECT_EQ(list_of(4, 106), "1" + std::string(40, ' ') + "1");
  EXPECT_EQ(list_of(5, 106), "1" + blank41);  // trailing blanks are not stored
  EXPECT_EQ(list_of(6, 107), "1" + blank41);
  ASSERT_EQ(scripts->all().all().size(), 1u);
  // The finished script is noted under its name, in a single row.
  EXPECT_EQ(scripts->all().all()[0][skripty::kod], "TVORBA_DBPS");
  EXPECT_FALSE(session.is_open("UZIVATEL"));  // the table closer closed what it opened
  EXPECT_TRUE(recorded_errors().empty());
}

TEST_F(RightsUpgrade, AFailureIsRecordedAndNoScriptRowIsWritten) {
  // The fixture's own hold on the table would keep the station from opening it exclusively.
  session.close("UZIVATEL");
  Connections others;
  // A station with connections of its own, whose exclusive use keeps the upgrade from opening the
  // rights.
  DataSession station{others};
  station.open(data("uzivatel/uzivpp_d"), {.alias = "held", .exclusive = true});
  skript_tvorba_dbps(context());
  // No row may claim that the script has run when it could not change the rights.
  EXPECT_TRUE(scripts->all().all().empty());
  ASSERT_EQ(recorded_errors().size(), 1u);
  EXPECT_TRUE(recorded_errors()[0].second);
}

}  // namespace
}  // namespace dilna::testing
