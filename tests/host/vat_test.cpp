#include "host/vat.h"

#include <gtest/gtest.h>

#include "base/error.h"

namespace dilna {
namespace {

Decimal d(const char* text) { return Decimal::from_text(text); }

struct VatCase {
  const char* amount;
  const char* rate;
  int method;
  int rounding;
  int decimals;
  const char* vat;
};

// Expected values worked by hand from the formulas in docs/vat.md.
const VatCase cases[] = {
    // Method 1, from a net amount.
    {"100", "21", 1, 4, 2, "21.00"},
    {"10.01", "21", 1, 1, 2, "2.11"},    // 2.1021 up
    {"10.01", "21", 1, 2, 2, "2.1021"},  // not rounded
    {"10.01", "21", 1, 3, 2, "2.10"},
    {"10.01", "21", 1, 4, 2, "2.10"},
    {"10.01", "21", 1, 1, 1, "2.2"},
    {"10.01", "21", 1, 4, 1, "2.1"},
    {"10.01", "21", 1, 1, 0, "3"},
    {"10.01", "21", 1, 3, 0, "2"},
    {"10.01", "21", 1, 4, 0, "2"},
    {"10.01", "21", 1, 1, -1, "2.50"},  // halves: 2.1021 up to 2.50
    {"10.01", "21", 1, 3, -1, "2.00"},
    {"11.90", "21", 1, 4, -1, "2.50"},  // 2.499 is nearest 2.50
    {"13.10", "21", 1, 4, -1, "3.00"},  // 2.751 is nearer 3.00 than 2.50
    {"2.50", "21", 1, 4, 2, "0.53"},    // 0.525 is a tie: away from zero
    {"2.50", "21", 1, 3, 2, "0.52"},
    {"100.00005", "21", 1, 2, 2, "21.000021"},  // the amount first goes to 4 decimals
    {"100", "0", 1, 4, 2, "0"},
    // Method 2 and 5: coefficient to 4 decimals (21 % gives 0.1736).
    {"121", "21", 2, 4, 2, "21.01"},
    {"121", "21", 5, 4, 2, "21.01"},
    {"1000", "21", 2, 4, 2, "173.60"},
    {"115", "15", 5, 4, 2, "15.00"},  // 115 x 0.1304 = 14.996
    {"1000", "20", 5, 4, 2, "166.70"},
    // Method 6: coefficient not rounded.
    {"121", "21", 6, 4, 2, "21.00"},
    {"1000", "21", 6, 4, 2, "173.55"},
    {"1000", "20", 6, 4, 2, "166.67"},
    {"1000", "20", 6, 3, 0, "166"},
    // Method 4: the gross amount less its base in hundredths.
    {"121", "21", 4, 4, 2, "21.00"},
    {"1000", "21", 4, 4, 2, "173.55"},  // base 826.45
    {"1000", "21", 4, 4, 0, "174"},
    {"1000", "21", 4, 3, 0, "173"},
    // Method 3 computes no VAT.
    {"1000", "21", 3, 4, 2, "0"},
    // Negative amounts get the negated VAT of the positive amount.
    {"-10.01", "21", 1, 1, 2, "-2.11"},
    {"-10.01", "21", 1, 3, 2, "-2.10"},
    {"-2.50", "21", 1, 4, 2, "-0.53"},
    {"-121", "21", 2, 4, 2, "-21.01"},
    {"-1000", "21", 4, 4, 2, "-173.55"},
    {"-10.01", "21", 1, 1, -1, "-2.50"},
};

TEST(Vat, TableOfHandComputedCases) {
  const cdph calculator;
  for (const VatCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.amount << " at " << c.rate << " method " << c.method << " rounding "
                                    << c.rounding << " decimals " << c.decimals);
    EXPECT_EQ(calculator.dph(d(c.amount), d(c.rate), c.method, c.rounding, c.decimals), d(c.vat));
  }
}

TEST(Vat, CoefficientIsRoundedToFourDecimals) {
  EXPECT_EQ(cdph::coefficient(d("21")), d("0.1736"));
  EXPECT_EQ(cdph::coefficient(d("15")), d("0.1304"));
  EXPECT_EQ(cdph::coefficient(d("12")), d("0.1071"));
  EXPECT_EQ(cdph::coefficient(d("20")), d("0.1667"));
  EXPECT_EQ(cdph::coefficient(d("10")), d("0.0909"));
}

TEST(Vat, DefaultsAreNetAmountArithmeticToHundredths) { EXPECT_EQ(cdph{}.dph(d("10.01"), d("21")), d("2.10")); }

TEST(Vat, ArgumentsOutOfRangeAreErrors) {
  const cdph calculator;
  EXPECT_THROW(calculator.dph(d("100"), d("21"), 7, 4, 2), Error);
  EXPECT_THROW(calculator.dph(d("100"), d("21"), 0, 4, 2), Error);
  EXPECT_THROW(calculator.dph(d("100"), d("21"), 1, 0, 2), Error);
  EXPECT_THROW(calculator.dph(d("100"), d("21"), 1, 5, 2), Error);
  EXPECT_THROW(calculator.dph(d("100"), d("21"), 1, 4, 3), Error);
  EXPECT_THROW(calculator.dph(d("100"), d("21"), 1, 4, -2), Error);
}

}  // namespace
}  // namespace dilna
