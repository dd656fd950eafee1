// The SQL preload of an order's rows through the host's SQL support, and the query of the
// billing document's EET codes.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "job_order/cuszakazka.h"
#include "support/order_builder.h"

namespace dilna::testing {
namespace {

// The host's SQL support: where each table lies, and every selection asked of it.
class ScriptedSql final : public SqlSupport {
 public:
  // A request reads "1,aotext": two leading characters, then the table name that is looked up in
  // answers. The full request is noted first, so asked also holds questions about local tables.
  int _is_sql(std::string_view request, DataSession&) override {
    asked.emplace_back(request);
    const auto it = answers.find(std::string(request.substr(2)));
    return it == answers.end() ? 0 : it->second;
  }
  // Both failures come before the push, so selected holds just the selections that succeeded.
  // While raising and raising_its_own are empty they match no named table.
  int _select(const SqlRequest& request, DataSession&) override {
    if (request.cTable == raising) fail(1526, "Spojení se serverem bylo přerušeno.");
    if (request.cTable == raising_its_own) throw std::runtime_error("socket closed");
    selected.push_back(request);
    return 1;
  }
  std::string cErrorMessage() const override { return "Server neodpovídá"; }
  std::map<std::string, int> answers;  // by table; a table not named is local
  std::string raising;                 // a table whose selection raises an error
  std::string raising_its_own;         // one whose selection raises an exception of its own
  std::vector<std::string> asked;
  std::vector<SqlRequest> selected;
};

// With lArchiv true the preload asks for the archive tables, whose names start with an underscore:
// _aopozic in place of aopozice.
class ArchiveForm final : public ActiveForm {
 public:
  std::optional<bool> lArchiv() const override { return true; }
};

class SqlPreload : public ::testing::Test {
 protected:
  SqlPreload() {
    // The constructor supplies both things a preload needs: the support object and a switch that
    // holds a value. Here false serves as well as true would, since the presence of a value is
    // what counts.
    shop.host.tc.oSql_support = &sql;
    shop.host.tc.xSQL_on = false;  // its value is never read
  }
  // Clears the message first, so that text left by an earlier failure cannot satisfy a later
  // check. Without a parent number, the order's own rows alone are selected.
  bool preload(const Text& czak, const Text& parent = {}) {
    error.clear();
    return order.nacti_data_sql(czak, parent, error);
  }
  OrderWorkshop shop;
  ScriptedSql sql;
  cuszakazka order{shop.host.context};
  std::string error;
};

// An empty switch differs from one holding false: the preload reports success without asking about
// a single table, although the answers would allow selections.
TEST_F(SqlPreload, AHostWithoutTheSqlSwitchLoadsNothing) {
  shop.host.tc.xSQL_on.reset();
  sql.answers = {{"aotext", 1}, {"aopozice", 1}, {"skarty", 1}};
  EXPECT_TRUE(preload("ZA000001"));
  EXPECT_TRUE(sql.asked.empty());
}

// The answer 7 for skarty is neither 0 nor 1 and leads to no selection, so three questions give
// two selections.
TEST_F(SqlPreload, TheOrdersRowsAreSelectedWithTheNumbersBound) {
  sql.answers = {{"aotext", 1}, {"aopozice", 1}, {"skarty", 7}};  // movements are local
  // The apostrophe would end a quoted literal if the number were pasted into the SQL text. As a
  // bound value it arrives unchanged.
  EXPECT_TRUE(preload("ZA'00001"));
  EXPECT_EQ(sql.asked, (std::vector<std::string>{"1,aotext", "1,aopozice", "1,skarty"}));
  ASSERT_EQ(sql.selected.size(), 2u);
  EXPECT_EQ(sql.selected[0].cTable, "aotext");
  EXPECT_EQ(sql.selected[0].cKey, "CZAK");
  EXPECT_EQ(sql.selected[0].cValue, "ZA'00001");
  EXPECT_EQ(sql.selected[0].cIndexy, "ALL");
  const SqlRequest& positions = sql.selected[1];
  EXPECT_EQ(positions.cTable, "aopozice");
  EXPECT_EQ(positions.cIndexy, "ALL");
  EXPECT_EQ(positions.cWhere.find("ZA"), std::string::npos);  // the number is not in the text
  EXPECT_EQ(positions.bound, (std::vector<Value>{Value(Text("ZA'00001"))}));

  // asked is left to grow, since the second part looks at the selections alone.
  sql.selected.clear();
  ArchiveForm archive;
  order.active = &archive;
  // The archive's text lines are local this time, so the first selection is the one of the
  // positions.
  sql.answers = {{"_aotext", 0}, {"_aopozic", 1}, {"_skarty", 1}};
  EXPECT_TRUE(preload("ZA000002", "ZA000001"));  // with the parent's rows too
  ASSERT_EQ(sql.selected.size(), 2u);
  EXPECT_EQ(sql.selected[0].cTable, "_aopozic");
  EXPECT_EQ(sql.selected[1].cTable, "_skarty");
  // The order's own number is bound first and the parent's second; swapping them would fail this
  // comparison.
  EXPECT_EQ(sql.selected[1].bound, (std::vector<Value>{Value(Text("ZA000002")), Value(Text("ZA000001"))}));
  // archive is local to this test while order is a fixture member, so the pointer is dropped
  // before the form goes out of scope.
  order.active = nullptr;
}

// An answer of failed is handled unlike a raised error: the preload returns false with the text of
// cErrorMessage() and leaves the host's error list empty.
TEST_F(SqlPreload, AnErrorAnswerStopsThePreloadWithTheSupportsMessage) {
  sql.answers = {{"aotext", 1}, {"aopozice", SqlSupport::failed}, {"skarty", 1}};
  EXPECT_FALSE(preload("ZA000001"));
  EXPECT_EQ(error, "Server neodpovídá");
  ASSERT_EQ(sql.selected.size(), 1u);  // the text lines stay loaded
  EXPECT_EQ(sql.selected[0].cTable, "aotext");
  // The preload stopped at aopozice, so skarty was never asked about.
  EXPECT_EQ(sql.asked.size(), 2u);
  EXPECT_TRUE(shop.host.errors.entries().empty());
}

TEST_F(SqlPreload, AFailureOfTheRunIsRecordedAndToldWhereItHappened) {
  sql.answers = {{"aotext", 1}, {"aopozice", 1}};
  sql.raising = "aopozice";
  EXPECT_FALSE(preload("ZA000001"));
  // A copy of the list as it stands now; the later failures add entries that are read afresh
  // below.
  const std::vector<devhost::ErrorEntry> recorded = shop.host.errors.entries();
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_EQ(recorded[0].number, 1526);
  EXPECT_EQ(recorded[0].procedure, "nacti_data_sql");
  EXPECT_FALSE(recorded[0].dialog);
  // The line number is taken from the recorded entry, because it shifts whenever the source of the
  // preload is edited. The rest of the text is fixed.
  EXPECT_EQ(error, "P: nacti_data_sql\r\nL: " + std::to_string(recorded[0].line) +
                       "\r\nE: 1526\r\nM: Spojení se serverem bylo přerušeno.");
  EXPECT_FALSE(shop.host.errors.lPreskocDialog);

  // An exception of the support's own is a failure of the run like any other.
  sql.raising = "";
  // raising was cleared first because _select tests it before this one and would otherwise still
  // report error 1526.
  sql.raising_its_own = "aopozice";
  EXPECT_NO_THROW(EXPECT_FALSE(preload("ZA000001")));
  ASSERT_EQ(shop.host.errors.entries().size(), 2u);
  EXPECT_FALSE(shop.host.errors.entries()[1].dialog);
  // Just the beginning is compared, as this exception carries no error number of its own.
  EXPECT_TRUE(error.starts_with("P: nacti_data_sql\r\nL: "));

  shop.host.tc.oSql_support = nullptr;  // the switch without the support: a failure too
  EXPECT_FALSE(preload("ZA000001"));
  EXPECT_EQ(shop.host.errors.entries().size(), 3u);
  EXPECT_TRUE(error.starts_with("P: nacti_data_sql\r\nL: "));
}

// The suite's EET components, answering for one document.
class ScriptedEet final : public EetComponents {
 public:
  // The question is noted before any outcome is chosen, so failed queries count too. out is
  // written on success alone and warn on refusal alone.
  bool get_EET(std::string_view number, std::string_view subsystem, EetPrintCodes& out, std::string& warn) override {
    asked.emplace_back(std::string(number) + "/" + std::string(subsystem));
    if (raises_its_own) throw std::runtime_error("EET komponenta");
    if (!succeed) {
      warn = "Doklad nenalezen";
      return false;
    }
    out = codes;
    return true;
  }
  bool succeed = true;
  bool raises_its_own = false;  // an exception of the components' own
  EetPrintCodes codes;
  std::vector<std::string> asked;
};

class EetCodeQuery : public ::testing::Test {
 protected:
  EetCodeQuery() {
    // The second code carries the VAT id in the same text, so that the split can be tested.
    eet.codes = {"BKP-1", "FIK-2 Vlastní DIČ: CZ12345678", "běžný", "11", "POK01"};
    shop.host.context.modules.eet = &eet;
    // An earlier value, which lets the tests tell codes that were kept from codes that were
    // overwritten.
    order.s.eet.cEET_kod_1 = "dřívější";
    OrderHeader& h = order.s.order.header;
    h.zak_datfa = Date::ymd(2024, 3, 14);
    h.zak_uct_objekt = 1;
    h.zak_doklad = "FV2400015";
  }
  // Raises the request flag, runs the query and expects the flag down again, whatever the outcome:
  // codes received, nothing asked, or a failure.
  void ask() {
    order.s.eet.lEET_dotaz_na_kody = true;
    order.eet_dotaz_na_kody();
    EXPECT_FALSE(order.s.eet.lEET_dotaz_na_kody);  // each request is answered once
  }
  OrderWorkshop shop;
  ScriptedEet eet;
  cuszakazka order{shop.host.context};
};

TEST_F(EetCodeQuery, TheBillingDocumentsCodesWithTheOwnVatIdSplitOff) {
  order.eet_dotaz_na_kody();  // not asked for
  EXPECT_TRUE(eet.asked.empty());
  ask();
  EXPECT_EQ(eet.asked, (std::vector<std::string>{"FV2400015/VYF"}));
  const EetCodes& c = order.s.eet;
  EXPECT_EQ(c.cEET_kod_1, "BKP-1");
  // The text is cut where the caption of the VAT id begins, so the space before it stays with the
  // code and the caption moves to cEET_dic.
  EXPECT_EQ(c.cEET_kod_2, "FIK-2 ");
  EXPECT_EQ(c.cEET_dic, "Vlastní DIČ: CZ12345678");
  EXPECT_EQ(c.cEET_rezim, "běžný");
  EXPECT_EQ(c.cEET_provoz, "11");
  EXPECT_EQ(c.cEET_pokladna, "POK01");

  // Kind 1 asks under the subsystem VYF and kind 2 under POK. The document number stays the same.
  order.s.order.header.zak_uct_objekt = 2;
  ask();
  EXPECT_EQ(eet.asked.back(), "FV2400015/POK");
}

// Each case breaks one condition and leaves the other valid: the first has a billable kind 1
// without a date, the other two a date with kind 3 or 0.
TEST_F(EetCodeQuery, NothingIsAskedWithoutAnInvoiceDateOrForAnInternalDocument) {
  struct Case {
    const char* what;
    Date invoiced;
    int billed_by;
  };
  const Case cases[] = {{"no invoice date", Date{}, 1},
                        {"internal document", Date::ymd(2024, 3, 14), 3},
                        {"no document kind", Date::ymd(2024, 3, 14), 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    order.s.order.header.zak_datfa = c.invoiced;
    order.s.order.header.zak_uct_objekt = c.billed_by;
    ask();
    EXPECT_TRUE(eet.asked.empty());
    EXPECT_EQ(order.s.eet.cEET_kod_1, "dřívější");
  }
}

// Three failures follow one another on the same order: a refusal with number 1098, an exception
// from the components, and missing components with number 1733. None may escape the query, and
// each adds one entry to the host's list.
TEST_F(EetCodeQuery, AFailedQueryIsRecordedAndKeepsTheCodes) {
  eet.succeed = false;
  ask();
  // The handler holds the exception it was handed.
  ASSERT_TRUE(shop.host.context.goEr.oException.has_value());
  EXPECT_EQ(shop.host.context.goEr.oException->number(), 1098);
  EXPECT_STREQ(shop.host.context.goEr.oException->what(), "Metoda get_eet() hlásí neúspěch: Doklad nenalezen");
  // succeed is still false, but get_EET throws before it looks at it.
  eet.raises_its_own = true;
  EXPECT_NO_THROW(ask());
  shop.host.context.modules.eet = nullptr;  // the components are not installed
  ask();
  EXPECT_EQ(shop.host.context.goEr.oException->number(), 1733);
  EXPECT_EQ(order.s.eet.cEET_kod_1, "dřívější");
  // This code was never filled, so an empty text shows that no failed query wrote any of the
  // scripted codes.
  EXPECT_EQ(order.s.eet.cEET_kod_2, "");
  const std::vector<devhost::ErrorEntry> recorded = shop.host.errors.entries();
  ASSERT_EQ(recorded.size(), 3u);
  EXPECT_EQ(recorded[0].message, "Metoda get_eet() hlásí neúspěch: Doklad nenalezen");
  EXPECT_EQ(recorded[1].message, "EET komponenta");
  for (const devhost::ErrorEntry& entry : recorded) EXPECT_FALSE(entry.dialog);
}

}  // namespace
}  // namespace dilna::testing
