/*
 * Runs the table openers, otevrisoubornow and openfile, against a sample installation and checks
 * the selected alias, the open tables and the message boxes they leave. The openers work on the
 * host's context and the tests look at the fixture's session, so an alias opened by one call is
 * still there for the next. The last two tests copy rows between cursors with apendujsoubor.
 */
#include <gtest/gtest.h>

#include "distributors/table_openers.h"
#include "host/table_homes.h"
#include "schema/warehouses.h"
#include "support/sample_installation.h"

namespace dilna {
namespace {

struct TableOpeners : ::testing::Test {
  std::string skdoda_file() const { return suite_table_path(sample.host.tc, skdoda::table); }
  testing::SampleInstallation sample;
  // Must be declared after sample, whose texts it takes, because members are initialised in the
  // order of their declaration. The same holds for session.
  testing::KeysAsTexts keys{sample.host.texts, {"ELI", "ZIR"}};  // the tests tell the texts by their keys
  DataSession& session = sample.session;
  const auto& boxes() const { return sample.host.ui.boxes(); }
};

TEST_F(TableOpeners, AnOpenTableIsOpenedAgainBesideOrInPlaceOfItself) {
  otevrisoubornow opener(sample.host.context);
  ASSERT_TRUE(opener.otevrisoubor({.file = skdoda_file()}));
  EXPECT_EQ(session.selected_alias(), "skdoda");
  // Without an alias the second opening goes beside the first, after the message.
  ASSERT_TRUE(opener.otevrisoubor({.file = skdoda_file()}));
  EXPECT_EQ(session.selected_alias(), "skdoda_2");
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].text, "ELI112" + skdoda_file() + "ELI113");
  EXPECT_EQ(boxes()[0].title, "ELI114");
  // This message has a timeout, whereas the failure message in the next test has none.
  EXPECT_EQ(boxes()[0].timeout, std::chrono::seconds(5));
  // With an alias in use, the table takes that alias's place.
  ASSERT_TRUE(opener.otevrisoubor({.file = skdoda_file(), .alias = "skdoda"}));
  EXPECT_EQ(session.selected_alias(), "skdoda");
  // Only the named alias was replaced; the second opening from before stays open.
  EXPECT_TRUE(session.is_open("skdoda_2"));
}

TEST_F(TableOpeners, FailuresShowTheirMessageAndGiveFalse) {
  openfile opener(sample.host.context);
  const std::string missing = sample.host.tc.cfn_dataroot + "sklady\\nic.dbf";
  EXPECT_FALSE(opener.open_dbf({.file = missing}));
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].text, "ZIR1690" + missing + "ZIR754");
  EXPECT_EQ(boxes()[0].title, "ZIR2027");
  EXPECT_EQ(boxes()[0].style, box_style::ok | box_style::exclamation_icon);
  EXPECT_FALSE(boxes()[0].timeout);
}

TEST_F(TableOpeners, ATableInUseElsewhereIsTriedAFewTimesThenGivenUp) {
  // Separate connections make this session act as another user, whose exclusive opening blocks the
  // opener.
  Connections other_connections;
  DataSession other(other_connections);
  other.open(table_path(sample.host.tc, skdoda::table), {.exclusive = true});
  otevrisoubornow opener(sample.host.context);
  EXPECT_FALSE(opener.otevrisoubor({.file = skdoda_file()}));
  // There is one box more than max_retries: a limit of 3 would give 4. The last one carries the
  // text checked below.
  EXPECT_EQ(boxes().size(), static_cast<std::size_t>(opener.max_retries + 1));
  EXPECT_EQ(boxes().back().text, "ELI120" + skdoda_file() + " !");
  EXPECT_EQ(boxes().back().style, box_style::ok | box_style::information_icon);
  // The same opener succeeds once the table is released, so having given up leaves no lasting
  // state in it.
  other.close_all();
  EXPECT_TRUE(opener.otevrisoubor({.file = skdoda_file()}));
}

TEST_F(TableOpeners, RowsAreCopiedWithoutDeletedOnesAndTheSourceClosedOnRequest) {
  Table& source = session.create_cursor("zdroj", skdoda::table);
  for (const char* code : {"A", "B", "C"}) {
    Row r = source.append();
    source.set(r, skdoda::dodavatel, code);
    source.set(r, skdoda::wwwlogin, std::string("login-") + code);
  }
  Row b = *source.first(skdoda::DODAVATEL, "B");
  source.remove(b);
  session.create_cursor("cil", skdoda::table);
  otevrisoubornow opener(sample.host.context);
  // Without a target alias the copy is refused rather than sent to another open table, and "cil"
  // stays empty.
  EXPECT_FALSE(opener.apendujsoubor("zdroj", std::nullopt));
  EXPECT_TRUE(session.table("cil").all().begin() == session.table("cil").all().end());
  // The third argument closes the source after the copy, so the reference source must not be used
  // from here on.
  EXPECT_TRUE(opener.apendujsoubor("zdroj", "cil", true));
  std::vector<std::string> copied;
  for (const Row& r : session.table("cil").all()) copied.push_back(r[skdoda::dodavatel] + " " + r[skdoda::wwwlogin]);
  EXPECT_EQ(copied, (std::vector<std::string>{"A login-A", "C login-C"}));
  EXPECT_FALSE(session.is_open("zdroj"));
}

namespace noted {
// A field declared without a width is a memo, while code has room for 10 characters.
inline constexpr Field<Text> code{"code", 10};
inline constexpr Field<Text> note{"note"};  // a memo
inline constexpr FieldInfo fields[] = {code, note};
inline constexpr TableDef table{"noted", fields};
}  // namespace noted

TEST_F(TableOpeners, MemoFieldsStayEmptyInTheCopies) {
  Table& source = session.create_cursor("zdroj", noted::table);
  Row r = source.append();
  source.set(r, noted::code, std::string("A"));
  source.set(r, noted::note, std::string("a long note"));
  session.create_cursor("cil", noted::table);
  otevrisoubornow opener(sample.host.context);
  // The copy reports success although the memo text is left behind: the row reads "A|", with
  // nothing after the bar.
  EXPECT_TRUE(opener.apendujsoubor("zdroj", "cil"));
  std::vector<std::string> copied;
  for (const Row& row : session.table("cil").all()) copied.push_back(row[noted::code] + "|" + row[noted::note]);
  EXPECT_EQ(copied, (std::vector<std::string>{"A|"}));
}

}  // namespace
}  // namespace dilna
