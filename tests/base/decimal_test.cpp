/*
 * Checks the decimal number type: rounding, arithmetic, parsing, printing and the sortable key
 * bytes. Results are mostly compared as text, because equality goes by value and would not notice
 * a wrong number of places or a sign on a zero. Many cases sit at limits: 34 significant digits,
 * coefficients around 64 bits, ties, and zeros kept with various places. Two rules recur:
 * arithmetic beyond 34 digits rounds half to even, while amounts and printed places round half
 * away from zero.
 */
#include "base/decimal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/error.h"

namespace dilna {
namespace {

// Reads a literal exactly from text; a double would already carry a binary error. Unreadable text
// throws, so a mistyped case fails instead of passing as zero.
Decimal d(const char* text) { return Decimal::from_text(text); }

// The numbers stay texts, so a failing case is reported just as it is written in the table.
struct RoundingCase {
  const char* value;
  int decimals;
  Rounding rule;
  const char* expected;
};

TEST(Decimal, RoundsByTheNamedRule) {
  // Settling at 18 places comes before the named rule: 2.0000000000000000005 becomes
  // 2.000000000000000001, and rounding away from zero then gives 2.01. The rows asking for 30
  // places show that this step must not apply there, since it would turn those tiny values into 0.
  const RoundingCase cases[] = {
      {"2.5", 0, Rounding::half_away_from_zero, "3"},
      {"-2.5", 0, Rounding::half_away_from_zero, "-3"},
      {"2.345", 2, Rounding::half_away_from_zero, "2.35"},
      {"-2.345", 2, Rounding::half_away_from_zero, "-2.35"},
      {"2.3449", 2, Rounding::half_away_from_zero, "2.34"},
      {"0.005", 2, Rounding::half_away_from_zero, "0.01"},
      {"2.01", 0, Rounding::away_from_zero, "3"},
      {"-2.01", 0, Rounding::away_from_zero, "-3"},
      {"2.00", 0, Rounding::away_from_zero, "2"},
      {"1.001", 2, Rounding::away_from_zero, "1.01"},
      {"2.99", 0, Rounding::toward_zero, "2"},
      {"-2.99", 0, Rounding::toward_zero, "-2"},
      // Negative places round to tens, hundreds.
      {"1234.5", -1, Rounding::half_away_from_zero, "1230"},
      {"1235", -1, Rounding::half_away_from_zero, "1240"},
      {"-1235", -1, Rounding::half_away_from_zero, "-1240"},
      {"1201", -2, Rounding::away_from_zero, "1300"},
      {"1299", -2, Rounding::toward_zero, "1200"},
      // Places beyond what the value has change nothing.
      {"7.5", 4, Rounding::toward_zero, "7.5"},
      // Settling at 18 places first: a 19th-place remainder does not push "up".
      {"0.0000000000000000004", 0, Rounding::away_from_zero, "0"},
      {"0.000000000000000001", 0, Rounding::away_from_zero, "1"},
      {"2.0000000000000000005", 2, Rounding::away_from_zero, "2.01"},
      // Coefficients on either side of 64 bits, and up to 20 places cut at once.
      {"18.446744073709551615", 2, Rounding::half_away_from_zero, "18.45"},
      {"18.446744073709551616", 2, Rounding::half_away_from_zero, "18.45"},
      {"18.446744073709551615", 2, Rounding::toward_zero, "18.44"},
      {"-18.446744073709551616", 2, Rounding::toward_zero, "-18.44"},
      {"18.446744073709551615", -1, Rounding::half_away_from_zero, "20"},
      {"-18.446744073709551615", -1, Rounding::half_away_from_zero, "-20"},
      {"-18.446744073709551615", -1, Rounding::toward_zero, "-10"},
      {"5.000000000000000000", -1, Rounding::half_away_from_zero, "10"},
      {"-5.000000000000000000", -1, Rounding::half_away_from_zero, "-10"},
      {"4.999999999999999999", -1, Rounding::half_away_from_zero, "0"},
      {"-4.999999999999999999", -1, Rounding::away_from_zero, "-10"},
      {"5.000000000000000000", -1, Rounding::toward_zero, "0"},
      {"9.999999999999999999", -2, Rounding::away_from_zero, "100"},
      {"9.999999999999999999", -2, Rounding::half_away_from_zero, "0"},
      {"1234567890123456789.5", 0, Rounding::half_away_from_zero, "1234567890123456790"},
      {"-1234567890123456789.5", 0, Rounding::half_away_from_zero, "-1234567890123456790"},
      {"1234567890123456789.5", 0, Rounding::toward_zero, "1234567890123456789"},
      {"12345678901234567890.5", 0, Rounding::half_away_from_zero, "12345678901234567891"},
      {"0.0000000000000000000000000000015", 30, Rounding::half_away_from_zero, "0.000000000000000000000000000002"},
      {"-0.0000000000000000000000000000015", 30, Rounding::toward_zero, "-0.000000000000000000000000000001"},
      {"-0.0000000000000000000000000000015", 30, Rounding::away_from_zero, "-0.000000000000000000000000000002"},
      {"-0.0000000000000000000000000000005", 30, Rounding::toward_zero, "0"},
  };
  // The comparison is by text, so a result such as 3.0 or -0 would fail although its value is
  // right.
  for (const RoundingCase& c : cases) {
    EXPECT_EQ(d(c.value).rounded(c.decimals, c.rule).to_string(), c.expected)
        << c.value << " to " << c.decimals << " places";
  }
}

TEST(Decimal, LongChainsLandOnTheirTie) {
  // 100.01 / 6 * 3 is 50.004999... in 34 digits; settled at 18 places it is the tie 50.005.
  Decimal third = d("100.01") / Decimal(6) * Decimal(3);
  // Amounts and printed numbers must settle the same way, or a stored 50.01 could appear as 50.00.
  EXPECT_EQ(third.money().to_string(), "50.01");
  EXPECT_EQ(third.to_string(2), "50.01");
  // 1 / 3 * 3 is 0.999... and must not fall to 0 when cut toward zero.
  EXPECT_EQ((Decimal(1) / Decimal(3) * Decimal(3)).rounded(0, Rounding::toward_zero).to_string(), "1");
}

TEST(Decimal, ArithmeticIsExact) {
  // These are sums that binary fractions miss: in doubles 0.1 + 0.2 is not 0.3.
  EXPECT_EQ(d("0.1") + d("0.2"), d("0.3"));
  EXPECT_EQ(d("19.99") * Decimal(3), d("59.97"));
  EXPECT_EQ(d("10") - d("10.01"), d("-0.01"));
  EXPECT_EQ(d("1") / d("8"), d("0.125"));
  EXPECT_EQ(-d("4.5"), d("-4.5"));
}

TEST(Decimal, SumsAndProductsAreExactAtAnyPlaces) {
  struct Case {
    const char* a;
    char operation;
    const char* b;
    const char* expected;
  };
  // In the long rows the exact sum needs 35 digits. 18446744073709551 + 0.000000000000000005 is a
  // tie between a last digit 0 and 1, and even 0 wins. With 0.000000000000000015 the tie lies
  // between 1 and 2, and 2 wins. The negative row ends in 985 before rounding and goes to 98, not
  // 99.
  const Case cases[] = {
      {"1.5", '+', "-1.50", "0"},
      {"0.05", '-', "0.05", "0"},
      {"-2.50", '*', "0", "0"},
      {"-0.01", '+', "1000", "999.99"},
      {"1234.5", '-', "0.0000000001", "1234.4999999999"},
      {"-3", '*', "-0.25", "0.75"},
      {"0.1", '*', "0.2", "0.02"},
      {"99999999999999999", '*', "99999999999999999", "9999999999999999800000000000000001"},
      // Beyond 34 digits the result is rounded to 34, half to even.
      {"12345678901234567", '*', "1000000000000000001", "12345678901234567012345678901234570"},
      {"1", '+', "0.0000000000000000000000000000000001", "1.000000000000000000000000000000000"},
      // Around 34 digits and 64-bit coefficients: exact up to 34 digits, half to even beyond.
      {"1844674407370955", '+', "0.000000000000000001", "1844674407370955.000000000000000001"},
      {"18446744073709551", '+', "0.000000000000000001", "18446744073709551"},
      {"18446744073709551", '+', "0.000000000000000005", "18446744073709551"},
      {"18446744073709551", '+', "0.000000000000000015", "18446744073709551.00000000000000002"},
      {"18446744073709551", '-', "0.000000000000000001", "18446744073709551"},
      {"-18446744073709551", '+', "0.000000000000000015", "-18446744073709550.99999999999999998"},
      {"1", '+', "0.0000000000000000001", "1.0000000000000000001"},
      {"1", '-', "0.00000000000000000001", "0.99999999999999999999"},
      {"18446744073709551615", '*', "18446744073709551615", "340282366920938463426481119284349100000"},
      {"18446744073709551616", '*', "-2", "-36893488147419103232"},
      {"-18446744073709551615", '+', "18446744073709551616", "1"},
  };
  for (const Case& c : cases) {
    const Decimal a = d(c.a), b = d(c.b);
    const Decimal result = c.operation == '+' ? a + b : c.operation == '-' ? a - b : a * b;
    // The expected text passes through the same parsing and printing, which drops padding zeros
    // such as those of 1.000, so only the number counts here.
    EXPECT_EQ(result.to_string(), d(c.expected).to_string()) << c.a << ' ' << c.operation << ' ' << c.b;
    EXPECT_EQ(result, d(c.expected)) << c.a << ' ' << c.operation << ' ' << c.b;
    // A zero result is written "0" in the table, so this also demands that -2.50 * 0 is not
    // negative.
    EXPECT_EQ(result.is_negative(), c.expected[0] == '-');
  }
}

TEST(Decimal, DivisionByZeroRaises) {
  // Zero divided by zero must raise the same error as any other dividend here, and a divisor
  // written with places is still zero.
  for (Decimal dividend : {Decimal(5), Decimal(0), d("-0.01")}) {
    try {
      dividend / d("0.00");
      // Reached only when the division returned. An exception of another type is not caught below
      // and fails the test by itself.
      ADD_FAILURE() << "no error for " << dividend.to_string() << " / 0";
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), error_number::division_by_zero);
    }
  }
}

TEST(Decimal, ZeroHasNoSign) {
  Decimal minus_zero = -Decimal(0);
  EXPECT_EQ(minus_zero.to_string(), "0");
  EXPECT_EQ(minus_zero.to_string(2), "0.00");
  // The value is negative until it is rounded, so the sign has to be dropped after rounding, not
  // before.
  EXPECT_EQ(d("-0.004").to_string(2), "0.00");
  EXPECT_EQ(d("-0.004").money().to_string(), "0");
  EXPECT_EQ(d("-0").to_string(), "0");
  EXPECT_EQ(minus_zero, Decimal(0));
  EXPECT_FALSE(minus_zero.is_negative());
  EXPECT_EQ(minus_zero.sign(), 0);
  // The difference is a zero that may keep two places, yet its key must match that of a plain
  // zero, or the two would count as different keys.
  EXPECT_EQ((d("1.10") - d("1.1")).key_bytes(), Decimal().key_bytes());
}

TEST(Decimal, PrintsWithoutExponent) {
  EXPECT_EQ(d("1.50").to_string(), "1.5");
  EXPECT_EQ(d("100").to_string(), "100");
  // A negative number of decimals means trailing zeros: 1 at -3 is 1 * 1000, and it must not print
  // as 1E+3.
  EXPECT_EQ(Decimal::from_scaled(1, -3).to_string(), "1000");
  EXPECT_EQ(d("0.000001").to_string(), "0.000001");
  EXPECT_EQ(d("1000000000000000000000000000000").to_string(), "1000000000000000000000000000000");
  EXPECT_EQ(d("0.000000000000000000000000000001").to_string(), "0.000000000000000000000000000001");
  EXPECT_EQ(d("1000000000000000000000000000000").to_string(2), "1000000000000000000000000000000.00");
  EXPECT_EQ(d("-12.3").to_string(3), "-12.300");
  EXPECT_EQ(d("0.5").to_string(0), "1");
  EXPECT_EQ(d("-0.05").to_string(1), "-0.1");
  // Negative places round to the left of the point and fill up with zeros: 1234.5 to hundreds is
  // 1200.
  EXPECT_EQ(d("1234.5").to_string(-2), "1200");
  EXPECT_EQ(d("1.005").to_string(2), "1.01");
}

// A value that has no more places than asked for prints with exactly that many, whatever
// places its own encoding keeps, and without a sign on a zero.
TEST(Decimal, PrintsAValueOfFewerPlacesPaddedToThePlacesAskedFor) {
  struct Case {
    Decimal value;
    int decimals;
    const char* expected;
  };
  // 18446744073709551615 is the largest unsigned 64-bit number. Printed with one place it needs
  // 184467440737095516150 units, which no longer fit, while 1844674407370955161.5 with one place
  // just does.
  const Case cases[] = {
      {d("5"), 2, "5.00"},
      {d("0.05"), 2, "0.05"},
      {d("-0.05"), 2, "-0.05"},
      {d("-12.5"), 2, "-12.50"},
      {d("123.456"), 3, "123.456"},
      {d("0"), 3, "0.000"},
      {d("-0.00"), 2, "0.00"},
      {Decimal::from_scaled(0, -3), 2, "0.00"},    // a zero kept in thousands
      {Decimal::from_scaled(7, -2), 2, "700.00"},  // seven hundreds
      {Decimal::from_scaled(-7, -2), 0, "-700"},
      {d("5"), 0, "5"},
      {d("18446744073709551615"), 0, "18446744073709551615"},
      {d("1844674407370955161.5"), 1, "1844674407370955161.5"},
      {d("18446744073709551615"), 1, "18446744073709551615.0"},
      {d("-18446744073709551615"), 2, "-18446744073709551615.00"},
      {d("0.0000000000000000001"), 19, "0.0000000000000000001"},
      {d("1"), 19, "1.0000000000000000000"},
      {d("1"), 20, "1.00000000000000000000"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value.to_string(c.decimals), c.expected) << c.expected;
}

// A value prints rounded half away from zero to the places asked for, with exactly that many and
// no sign on a zero, at every edge of its encoding: a zero or a value kept in tens or more, a
// number of units just inside or beyond 64 bits, a coefficient wider than 64 bits, the ties
// of rounding and the places to the left of the point.
TEST(Decimal, PrintsRoundedToThePlacesAtEveryEdgeOfItsEncoding) {
  // As a whole number this still fits 64 unsigned bits; with one more place, or doubled, it does
  // not.
  const Decimal ten_to_19 = Decimal::from_scaled(1, -19);
  struct Case {
    Decimal value;
    int decimals;
    const char* expected;
  };
  // The limit is crossed by units, not by the value alone: 1 at 19 places is 10^19 units and fits,
  // 2 at 19 places is 2 * 10^19 and does not. In 9.995 the carry runs through the nines and adds a
  // digit before the point, giving 10.00.
  const Case cases[] = {
      {Decimal::from_scaled(0, -5), 2, "0.00"},
      {-Decimal::from_scaled(0, -5), 2, "0.00"},
      {-d("0.000"), 0, "0"},
      {Decimal::from_scaled(1, -3), 2, "1000.00"},
      {Decimal::from_scaled(-25, -1), 1, "-250.0"},
      {ten_to_19, 0, "10000000000000000000"},
      {ten_to_19, 1, "10000000000000000000.0"},
      {Decimal::from_scaled(2, -19), 0, "20000000000000000000"},
      {d("1844674407370955162"), 1, "1844674407370955162.0"},
      {d("18446744073709551616"), 0, "18446744073709551616"},
      {d("-18446744073709551616.5"), 0, "-18446744073709551617"},
      {d("0.1"), 19, "0.1000000000000000000"},
      {d("-1"), 19, "-1.0000000000000000000"},
      {d("2"), 19, "2.0000000000000000000"},
      {d("1.50"), 1, "1.5"},
      {d("1.50"), 3, "1.500"},
      {d("2.345"), 2, "2.35"},
      {d("-2.345"), 2, "-2.35"},
      {d("2.3449999"), 2, "2.34"},
      {d("-0.005"), 2, "-0.01"},
      {d("-0.0049"), 2, "0.00"},
      {d("-0.5"), 0, "-1"},
      {d("-0.4"), 0, "0"},
      {d("9.995"), 2, "10.00"},
      {d("-9.995"), 2, "-10.00"},
      {d("100.01") / d("6") * d("3"), 2, "50.01"},
      {d("1250"), -2, "1300"},
      {d("-1250"), -2, "-1300"},
      {d("-49"), -2, "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value.to_string(c.decimals), c.expected) << c.expected;
}

TEST(Decimal, FromScaledDigitsIsTheNumberTheyWrite) {
  struct Case {
    std::int64_t digits;
    int decimals;
    const char* number;
  };
  // The number is digits divided by ten to the power of decimals, so 42 at -2 is 4200. The
  // smallest 64-bit value is written as a subtraction because its positive counterpart does not
  // fit the signed type; negating it would overflow just the same.
  const Case cases[] = {
      {12345, 2, "123.45"},
      {-12345, 2, "-123.45"},
      {0, 2, "0"},
      {-1, 4, "-0.0001"},
      {7, 0, "7"},
      {42, -2, "4200"},
      {1, 30, "0.000000000000000000000000000001"},
      {9223372036854775807, 0, "9223372036854775807"},
      {-9223372036854775807 - 1, 2, "-92233720368547758.08"},
  };
  for (const Case& c : cases) {
    const Decimal made = Decimal::from_scaled(c.digits, c.decimals);
    EXPECT_EQ(made, d(c.number)) << c.digits << " at " << c.decimals;
    EXPECT_EQ(made.to_string(), c.number);
    // The key must not show how a number was made: digits with a scale and parsed text give the
    // same bytes.
    EXPECT_EQ(made.key_bytes(), d(c.number).key_bytes());
    EXPECT_EQ(made.sign(), c.digits < 0 ? -1 : c.digits == 0 ? 0 : 1);
    EXPECT_EQ(made.is_zero(), c.digits == 0);
  }
  EXPECT_EQ(Decimal::from_scaled(0, 2).to_string(2), "0.00");
  EXPECT_EQ((Decimal::from_scaled(-5, 2) + Decimal::from_scaled(5, 2)).to_string(), "0");
}

TEST(Decimal, ParsesPlainNumbersOnly) {
  struct Case {
    const char* text;
    // No value means that the text must be refused.
    std::optional<const char*> value;
  };
  // Blanks and tabs around the number are allowed, inside it they are not, and either a comma or a
  // point may stand as the decimal sign. Exponents, hex and the names of special values are
  // refused, although general number parsers often accept them.
  const Case cases[] = {
      {"12,5", "12.5"},
      {" 7 ", "7"},
      {"\t-3.25 ", "-3.25"},
      {"+3", "3"},
      {".5", "0.5"},
      {"5.", "5"},
      {"-0", "0"},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"abc", std::nullopt},
      {"1e5", std::nullopt},
      {"1.2.3", std::nullopt},
      {"-", std::nullopt},
      {".", std::nullopt},
      {"- 3", std::nullopt},
      {"1 000", std::nullopt},
      {"12a", std::nullopt},
      {"0x10", std::nullopt},
      {"inf", std::nullopt},
      {"NaN", std::nullopt},
      // 35 significant digits do not fit and would be rounded silently.
      {"12345678901234567890123456789012345", std::nullopt},
      {"1234567890123456789012345678901234", "1234567890123456789012345678901234"},
  };
  for (const Case& c : cases) {
    std::optional<Decimal> parsed = Decimal::parse(c.text);
    if (!c.value) {
      EXPECT_FALSE(parsed) << '"' << c.text << '"';
    } else {
      // ASSERT leaves the test here, because the next line would otherwise read an optional that
      // holds nothing.
      ASSERT_TRUE(parsed) << '"' << c.text << '"';
      EXPECT_EQ(parsed->to_string(), *c.value) << '"' << c.text << '"';
    }
  }
  // from_text throws where parse would return no value.
  EXPECT_THROW(Decimal::from_text("abc"), Error);
}

TEST(Decimal, ConvertsToWholeAndFractionParts) {
  EXPECT_EQ(Decimal::from_scaled(12345, 2), d("123.45"));
  EXPECT_EQ(Decimal::from_scaled(-5, 0), Decimal(-5));
  EXPECT_EQ(Decimal::from_scaled(7, -2), Decimal(700));
  EXPECT_EQ(d("12.99").to_int(), 12);
  // Cutting goes toward zero, so -12.99 gives -12; rounding down would give -13.
  EXPECT_EQ(d("-12.99").to_int(), -12);
  EXPECT_EQ(Decimal(9'000'000'000'000'000'000LL).to_int(), 9'000'000'000'000'000'000LL);
  // Ten to the 30th is beyond 64 bits and must raise an error rather than wrap round.
  EXPECT_THROW(d("1000000000000000000000000000000").to_int(), Error);
  EXPECT_EQ(d("12.34").fraction(), d("0.34"));
  // The fraction keeps the sign, so the whole part and the fraction add up to the number again:
  // -12 and -0.34 make -12.34.
  EXPECT_EQ(d("-12.34").fraction(), d("-0.34"));
  EXPECT_EQ(Decimal(5).fraction().to_string(), "0");
  EXPECT_EQ(d("-7.5").abs(), d("7.5"));
  EXPECT_EQ(d("-7.5").sign(), -1);
  EXPECT_EQ(d("0.01").sign(), 1);
}

TEST(Decimal, ComparesByValue) {
  EXPECT_EQ(d("1.0"), d("1.00"));
  EXPECT_LT(d("-12.34"), d("-12.3"));
  EXPECT_LT(d("0.999"), Decimal(1));
  // The smaller number has more digits, 32 against a single 1 with zeros, so neither the count of
  // digits nor the coefficient alone may decide.
  EXPECT_GT(d("1000000000000000000000000000000"), d("999999999999999999999999999999.99"));
}

TEST(Decimal, KeyBytesSortLikeTheNumbers) {
  // The order is hardest among negatives with a common beginning: -12.34 comes before -12.3,
  // although its digits are longer, while 1.2 comes before 1.23. The tiny values on both sides of
  // zero check that the exponent counts in opposite directions for the two signs.
  const std::vector<Decimal> sorted = {
      d("-1000000000000000000000000000000"),
      d("-1000"),
      d("-12.5"),
      d("-12.34"),
      d("-12.3"),
      d("-1"),
      d("-0.5"),
      d("-0.001"),
      d("-0.000000000000000000000000000001"),
      Decimal(0),
      d("0.000000000000000000000000000001"),
      d("0.001"),
      d("0.5"),
      d("1"),
      d("1.2"),
      d("1.23"),
      d("9.99"),
      d("10"),
      d("12.3"),
      d("1000"),
      d("1000000000000000000000000000000"),
  };
  // Neighbours are enough, since the order of the keys is transitive. The strict comparison also
  // rules out two numbers sharing a key.
  for (std::size_t i = 0; i + 1 < sorted.size(); ++i) {
    EXPECT_LT(sorted[i].key_bytes(), sorted[i + 1].key_bytes())
        << sorted[i].to_string() << " vs " << sorted[i + 1].to_string();
  }
  EXPECT_EQ(d("1.0").key_bytes(), d("1.00").key_bytes());
  // One hundred as 100 and as 1 with two tens of scale must give the same bytes; otherwise a
  // search by key would miss equal numbers.
  EXPECT_EQ(d("100").key_bytes(), Decimal::from_scaled(1, -2).key_bytes());
  EXPECT_EQ(d("-0.000").key_bytes(), Decimal(0).key_bytes());
  EXPECT_EQ(d("-2.50").key_bytes(), d("-2.5").key_bytes());
}

}  // namespace
}  // namespace dilna
