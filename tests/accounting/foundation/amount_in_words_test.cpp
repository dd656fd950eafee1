// The whole part of an amount in words, from the word table.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "accounting/foundation/amount_in_words.h"
#include "schema/code_lists.h"
#include "support/accounting_fixture.h"
#include "tables/installation.h"

namespace dilna::testing {
namespace {

// Each word names its field and digit, so that the expected texts follow the rules by sight.
WordTable marked_words() {
  WordTable w;
  for (int d = 1; d <= 9; ++d) {
    const Text n = std::to_string(d);
    w[static_cast<std::size_t>(d - 1)] = {"j" + n, "n" + n, "d" + n, "s" + n, "t" + n, "T" + n, "m" + n, "M" + n};
  }
  return w;
}

TEST(AmountInWords, DigitsByPositionAndGroup) {
  const WordTable w = marked_words();
  struct Case {
    const char* amount;
    const char* words;
  };
  const Case cases[] = {
      {"0", " "},
      {"0.99", " "},  // below 1: only the blank
      {"25", " d2j5"},
      {"1013", " t1n3"},
      {"20000", " d2t1"},
      {"1000000", " m1"},
      {"110", " s1d1"},
      {"10", " d1"},
      {"10000000", " d1m1–"},
      {"215310", " s2T5s3d1"},
      {"999999999.99", " s9d9m9s9d9t9s9d9j9"},
      {"210000000", " s2d1m1–"},
      {"-1234.5", " t1s2d3j4"},
      {"19.995", " d2"},  // rounds to 20.00
      {"1000000000", ""},
      // A thousands or millions group that ends in 1 after its tens or hundreds keeps its one.
      {"21000", " d2j1t1"},
      {"101000", " s1j1t1"},
      {"201001", " s2j1t1j1"},
      {"21000000", " d2j1m1"},
      {"1000", " t1"},
      {"11000", " T1"},
      {"1001000", " m1t1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(amount_in_words(w, Decimal::from_text(c.amount)), c.words) << c.amount;
  }
}

class WordTableTest : public AccountingTest {};

TEST_F(WordTableTest, TheInstallationsWordsOrNothing) {
  EXPECT_EQ(castka_slovy(context, Decimal(25)), "");  // no word table
  const std::filesystem::path path = layout.company_folder() / "nuvelw/free/castky";
  Table& table = session.create(path, castky::table, {.alias = "slova"});
  const char* units[] = {"jedna", "dva", "tři", "čtyři", "pět", "šest", "sedm", "osm", "devět"};
  const char* tens[] = {"deset",   "dvacet",    "třicet",   "čtyřicet", "padesát",
                        "šedesát", "sedmdesát", "osmdesát", "devadesát"};
  for (int d = 0; d < 9; ++d) {
    Row r = table.append();
    table.set(r, castky::jedn, units[d]);
    table.set(r, castky::desi, tens[d]);
    table.set(r, castky::tisi, d == 0 ? "tisíc" : Text(units[d]) + "tisíc");
  }
  ASSERT_TRUE(table.commit());
  session.close("slova");
  Table& pick = open_as_host("fi_plat");
  (void)pick;
  EXPECT_EQ(castka_slovy(context, Decimal::from_text("3025.40")), " třitisícdvacetpět");
  EXPECT_EQ(session.selected_alias(), "fi_plat");
  EXPECT_FALSE(session.is_open("castky"));
}

// A table of fewer than nine records still spells the digits it holds; a digit without its
// record adds nothing.
TEST_F(WordTableTest, AShortTableSpellsTheDigitsItHolds) {
  Table& table = session.create(layout.company_folder() / "nuvelw/free/castky", castky::table, {.alias = "slova"});
  const char* units[] = {"jedna", "dva", "tři"};
  const char* tens[] = {"deset", "dvacet", "třicet"};
  for (int d = 0; d < 3; ++d) {
    Row r = table.append();
    table.set(r, castky::jedn, units[d]);
    table.set(r, castky::desi, tens[d]);
  }
  ASSERT_TRUE(table.commit());
  session.close("slova");
  EXPECT_EQ(castka_slovy(context, Decimal(23)), " dvacettři");
  EXPECT_EQ(castka_slovy(context, Decimal(25)), " dvacet");
  EXPECT_FALSE(session.is_open("castky"));
}

// A word table that the host holds open but that can no longer be read gives no words, and is
// closed all the same.
TEST_F(WordTableTest, AnUnreadableTableIsClosedAfterTheError) {
  const std::filesystem::path path = layout.company_folder() / "nuvelw/free/castky";
  Table& table = session.create(path, castky::table, {.alias = "castky"});
  table.append();
  ASSERT_TRUE(table.commit());
  // The table's rows vanish from the file under the open table.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(Installation::containing(path)->database_file().c_str(), &db), SQLITE_OK);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, "SELECT name FROM _dilna_tables WHERE name LIKE '%castky'", -1, &s, nullptr);
  ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
  const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
  sqlite3_finalize(s);
  EXPECT_EQ(sqlite3_exec(db, ("DROP TABLE \"" + name + "\"").c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  EXPECT_EQ(castka_slovy(context, Decimal(25)), "");
  EXPECT_FALSE(session.is_open("castky"));
}

}  // namespace
}  // namespace dilna::testing
