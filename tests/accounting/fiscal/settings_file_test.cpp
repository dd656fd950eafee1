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
  EXPECT_EQ(s.lgNoRouding, 2);
  EXPECT_EQ(s.TYP_KARTOU, digits);
}

}  // namespace
}  // namespace dilna::testing
