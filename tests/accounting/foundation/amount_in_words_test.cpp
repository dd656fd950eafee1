// The whole part of an amount in words, from the word table.
#include <gtest/gtest.h>

#include "accounting/foundation/amount_in_words.h"
#include "schema/code_lists.h"
#include "support/accounting_fixture.h"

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

}  // namespace
}  // namespace dilna::testing
