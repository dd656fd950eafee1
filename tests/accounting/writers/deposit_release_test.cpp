// The release of one invoice row's application of a deposit, on the real deposit register.
#include <gtest/gtest.h>

#include "accounting/documents/pohledavka.h"
#include "accounting/writers/running_balance.h"
#include "schema/open_items.h"
#include "support/accounting_fixture.h"

namespace dilna::testing {
namespace {

// Fills the deposit register with one deposit's rows, releases the application made by one invoice
// row, and compares what remains with a table of cases. The register is a chain in date order:
// each row's castka is what was left before it, its zapocteno is what it used, and the row with
// invoice 0 holds the unapplied rest. A release therefore has to recompute the rows that stay, not
// just delete one. The release works on the open register and the test commits after it; a last
// test runs the same operation under its second name.
struct Entry {
  Int invoice = 0;  // 0: the unapplied row
  Int row = 0;
  Decimal castka, zapocteno, castka_cm, zapocteno_cm;
  Date datum_fak;
};

// One release: the register before it, the invoice row and invoice to release, and the register
// expected after it. A row id that applied nothing must leave the register unchanged.
struct Case {
  const char* name;
  std::vector<Entry> before;
  Int release_row, release_invoice;
  std::vector<Entry> after;  // in date order
};

// d6 is the day after d5, the date that a free rest gets when the last application is on d5.
const Date d1 = Date::ymd(2024, 3, 1), d5 = Date::ymd(2024, 3, 5), d6 = Date::ymd(2024, 3, 6);

// In the second case invoice 7 used 400 of 1000, so invoice 8 started from 600, used 300 and left
// 300. With 7 released, invoice 8 starts from the full 1000, still uses 300 and leaves 700, dated
// d6. When no application is left, the free row has no date to follow and gets an empty one.
const Case cases[] = {
    {"the only application: the whole deposit is free again, undated",
     {{7, 71, 1000, 400, 0, 0, d1}, {0, 0, 600, 0, 0, 0, d1.plus_days(1)}},
     71,
     7,
     {{0, 0, 1000, 0, 0, 0, Date{}}}},
    {"one of two: the other carries the full amount, the rest is free the day after it",
     {{7, 71, 1000, 400, 0, 0, d1}, {8, 81, 600, 300, 0, 0, d5}, {0, 0, 300, 0, 0, 0, d6}},
     71,
     7,
     {{8, 81, 1000, 300, 0, 0, d5}, {0, 0, 700, 0, 0, 0, d6}}},
    {"a negative deposit comes back whole",
     {{7, 71, -1000, -400, 0, 0, d1}, {0, 0, -600, 0, 0, 0, d1.plus_days(1)}},
     71,
     7,
     {{0, 0, -1000, 0, 0, 0, Date{}}}},
    {"a foreign deposit keeps its currency amount",
     {{7, 71, 1000, 400, 40, 16, d1}, {0, 0, 600, 0, 24, 0, d1.plus_days(1)}},
     71,
     7,
     {{0, 0, 1000, 0, 40, 0, Date{}}}},
    {"a fully used deposit: releasing one of two leaves the other and the free rest",
     {{7, 71, 1000, 600, 0, 0, d1}, {8, 81, 400, 400, 0, 0, d5}},
     81,
     8,
     {{7, 71, 1000, 600, 0, 0, d1}, {0, 0, 400, 0, 0, 0, d1.plus_days(1)}}},
    {"a row that applied nothing changes nothing",
     {{7, 71, 1000, 400, 0, 0, d1}, {0, 0, 600, 0, 0, 0, d1.plus_days(1)}},
     72,
     7,
     {{7, 71, 1000, 400, 0, 0, d1}, {0, 0, 600, 0, 0, 0, d1.plus_days(1)}}},
};

class DepositReleaseTest : public AccountingTest, public ::testing::WithParamInterface<Case> {};

TEST_P(DepositReleaseTest, RecomputesTheDepositFromItsFullAmount) {
  const Case& c = GetParam();
  Table& reg = open_as_host("fi_zaloh");
  for (const Entry& e : c.before) {
    Row row = reg.append();
    reg.set(row, fi_zaloh::id_zal, Int{500});
    // All rows of a case belong to deposit 500, which is how the release and the final lookup find
    // them together.
    reg.set(row, fi_zaloh::subsystem_zal, "VYF");
    reg.set(row, fi_zaloh::cis_zal, "ZF240001");
    reg.set(row, fi_zaloh::ucet, "324000");
    reg.set(row, fi_zaloh::id_fak, e.invoice);
    reg.set(row, fi_zaloh::id_radku_fa, e.row);
    reg.set(row, fi_zaloh::subsystem_fak, Text(e.invoice != 0 ? "VYF" : ""));
    reg.set(row, fi_zaloh::castka, e.castka);
    reg.set(row, fi_zaloh::zapocteno, e.zapocteno);
    reg.set(row, fi_zaloh::castka_cm, e.castka_cm);
    reg.set(row, fi_zaloh::zapocteno_cm, e.zapocteno_cm);
    reg.set(row, fi_zaloh::datum_fak, e.datum_fak);
  }
  // Another deposit's rows stay as they are.
  Row other = reg.append();
  reg.set(other, fi_zaloh::id_zal, Int{501});
  reg.set(other, fi_zaloh::subsystem_zal, "VYF");
  reg.set(other, fi_zaloh::castka, Decimal(50));
  // The starting rows are committed first, so the release meets them as stored data.
  ASSERT_TRUE(reg.commit());

  pohledavka invoice(context);
  // The row comes before the invoice in the arguments, as in Case. The release does not finish the
  // work alone: the register is committed by the caller on the next line.
  ASSERT_TRUE(invoice.odebrat_uplat_zalohy(c.release_row, c.release_invoice));
  ASSERT_TRUE(reg.commit());

  // The cases list their rows by date, and the lookup by deposit id need not return them that way.
  const std::vector<Row> rows = in_date_order(deposit_register, reg.find(fi_zaloh::ID_ZAL, Int{500}).all());
  // Fatal on purpose, because the loop below indexes c.after by the number of rows found.
  ASSERT_EQ(rows.size(), c.after.size()) << c.name;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Entry& e = c.after[i];
    SCOPED_TRACE(std::string(c.name) + ", row " + std::to_string(i));
    EXPECT_EQ(rows[i][fi_zaloh::id_fak], e.invoice);
    EXPECT_EQ(rows[i][fi_zaloh::castka], e.castka);
    EXPECT_EQ(rows[i][fi_zaloh::zapocteno], e.zapocteno);
    EXPECT_EQ(rows[i][fi_zaloh::castka_cm], e.castka_cm);
    EXPECT_EQ(rows[i][fi_zaloh::datum_fak], e.datum_fak);
    EXPECT_EQ(text::trim(rows[i][fi_zaloh::cis_zal]), "ZF240001");
    EXPECT_EQ(text::trim(rows[i][fi_zaloh::ucet]), "324000");
  }
  const std::vector<Row> untouched = reg.find(fi_zaloh::ID_ZAL, Int{501}).all();
  ASSERT_EQ(untouched.size(), 1u);
  EXPECT_EQ(untouched[0][fi_zaloh::castka], Decimal(50));
}

// Makes a separate test of each case, with a register of its own.
INSTANTIATE_TEST_SUITE_P(Cases, DepositReleaseTest, ::testing::ValuesIn(cases));

using DepositReleaseAliasTest = AccountingTest;

TEST_F(DepositReleaseAliasTest, TheReleaseUnderItsOtherNameDoesTheSame) {
  Table& reg = open_as_host("fi_zaloh");
  Row applied = reg.append();
  reg.set(applied, fi_zaloh::id_zal, Int{500});
  reg.set(applied, fi_zaloh::subsystem_zal, "VYF");
  reg.set(applied, fi_zaloh::id_fak, Int{7});
  reg.set(applied, fi_zaloh::id_radku_fa, Int{71});
  reg.set(applied, fi_zaloh::castka, Decimal(1000));
  reg.set(applied, fi_zaloh::zapocteno, Decimal(1000));
  pohledavka invoice(context);
  ASSERT_TRUE(invoice.pridej_uplat_zalohu(71, 7));
  const std::vector<Row> rows = reg.find(fi_zaloh::ID_ZAL, Int{500}).all();
  // The fully used deposit had no free row. Its one application of 1000 becomes that row: nothing
  // used, and the whole 1000 free again.
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_TRUE(rows[0][fi_zaloh::zapocteno].is_zero());
  EXPECT_EQ(rows[0][fi_zaloh::castka], Decimal(1000));
}

}  // namespace
}  // namespace dilna::testing
