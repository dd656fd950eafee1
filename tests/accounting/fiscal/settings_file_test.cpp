// Fiskal.ini as a user may have edited it.
#include <gtest/gtest.h>

#include <limits>

#include "accounting/fiscal/fiscal_context.h"

namespace dilna::testing {
namespace {

TEST(FiscalSettingsFile, ANumberTooLongForAnIntReadsAsItsEnd) {
  // Twenty digits would overflow any whole number; the settings take the end of the int range,
  // and each setting then bounds it as it does any large value.
  const std::string digits = "99999999999999999999";
  const FiscalContext s =
      read_fiscal_settings("PORT/IP=-" + digits + "\r\nTIMEWAIT=" + digits + "\r\nNUMBERCYCLE=" + digits +
                           "\r\nNO_ROUNDING=" + digits + "\r\nTYP_KARTOU=" + digits);
  constexpr int largest = std::numeric_limits<int>::max();
  EXPECT_EQ(s.PORT_IP, -largest);
  EXPECT_EQ(s.TIME_WAIT, Decimal(largest));
  EXPECT_EQ(s.time_wait(), std::chrono::milliseconds(largest * 1000LL));
  EXPECT_EQ(s.NUMB_CYCL, 1000000);
  EXPECT_EQ(s.lgNoRouding, Decimal(2));
  EXPECT_EQ(s.TYP_KARTOU, digits);
}

// The no-rounding mode keeps a fraction: the drivers ask whether it is other than 0 and
// whether it is above 1.
TEST(FiscalSettingsFile, NoRoundingModeIsTheNumberWrittenUpToTwo) {
  const std::pair<const char*, Decimal> cases[] = {{"0.5", Decimal::from_scaled(5, 1)},
                                                   {"1.5", Decimal::from_scaled(15, 1)},
                                                   {"7", Decimal(2)},
                                                   {"1x", Decimal(1)},
                                                   {" yes", Decimal(2)},
                                                   {"abc", Decimal()},
                                                   {"-1", Decimal()},
                                                   {"0", Decimal()}};
  for (const auto& [value, mode] : cases)
    EXPECT_EQ(read_fiscal_settings(std::string("NO_ROUNDING=") + value).lgNoRouding, mode) << value;
}

struct OverrideCase {
  const char* ini;
  int cycles;
  Decimal wait;
  const char* card_index;
};

class FiscalSettingsOverride : public ::testing::TestWithParam<OverrideCase> {};

// A later line overrides an earlier one only when its value is taken.
TEST_P(FiscalSettingsOverride, ALineThatIsNotTakenChangesNothing) {
  const OverrideCase& c = GetParam();
  const FiscalContext s = read_fiscal_settings(c.ini);
  EXPECT_EQ(s.NUMB_CYCL, c.cycles);
  EXPECT_EQ(s.TIME_WAIT, c.wait);
  EXPECT_EQ(s.TYP_KARTOU, c.card_index);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, FiscalSettingsOverride,
    ::testing::Values(OverrideCase{"NUMBERCYCLE=40\r\nNUMBERCYCLE=0\r\nTIMEWAIT=2\r\nTIMEWAIT=0.9\r\n"
                                   "TYP_KARTOU=3\r\nTYP_KARTOU=0\r\n",
                                   40, Decimal(2), "3"},
                      // A longer word that begins with the key is a line of that key.
                      OverrideCase{"TYP_KARTOU=3\r\nTYP_KARTOUX=abc\r\nTIMEWAIT=2\r\nTIMEWAITS=\r\n", 5000, Decimal(2),
                                   "3"},
                      OverrideCase{"NUMBERCYCLE=40\r\nnumbercycle=60\r\nTIMEWAIT=2\r\nTIMEWAIT=3\r\n"
                                   "TYP_KARTOU=3\r\nTYP_KARTOU= 4 \r\n",
                                   60, Decimal(3), "4"}));

}  // namespace
}  // namespace dilna::testing
