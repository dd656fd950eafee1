/*
 * Checks calendar dates, counted in days from 1970-01-01, and date-times, which add the seconds of
 * the day. Both have an empty state that sorts before real dates, survives arithmetic and has its
 * own text form. The tests go from building and taking apart a date through month arithmetic and
 * parsing to Unix time. The last one changes the time zone of the whole process and has to put it
 * back.
 */
#include "base/date.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "base/error.h"

namespace dilna {
namespace {

// Shortens the tables below; an impossible day throws instead of giving an empty date.
Date ymd(int y, int m, int d) { return Date::ymd(y, m, d); }

TEST(Date, KnowsTheCivilCalendar) {
  EXPECT_TRUE(Date::from_ymd(2024, 2, 29));
  EXPECT_FALSE(Date::from_ymd(2023, 2, 29));
  // A century year is a leap year only when 400 divides it, hence 1900 fails and 2000 passes.
  EXPECT_FALSE(Date::from_ymd(1900, 2, 29));
  EXPECT_TRUE(Date::from_ymd(2000, 2, 29));
  EXPECT_FALSE(Date::from_ymd(2024, 4, 31));
  EXPECT_FALSE(Date::from_ymd(2024, 13, 1));
  EXPECT_FALSE(Date::from_ymd(2024, 0, 1));
  EXPECT_THROW(Date::ymd(2023, 2, 29), Error);

  EXPECT_EQ(Date::from_days(0), ymd(1970, 1, 1));
  // Thirty years of 365 days are 10950, and the leap days from 1972 to 1996 add 7.
  EXPECT_EQ(ymd(2000, 1, 1).days(), 10957);
  EXPECT_EQ(Date::from_days(-1), ymd(1969, 12, 31));
  Date d = ymd(2024, 3, 17);
  EXPECT_EQ(d.year(), 2024);
  EXPECT_EQ(d.month(), 3);
  EXPECT_EQ(d.day(), 17);
  // Weekdays run from 1 for Monday to 7 for Sunday, which leaves 0 free for the empty date.
  EXPECT_EQ(d.weekday(), 7);  // a Sunday
  EXPECT_EQ(d.plus_days(1).weekday(), 1);
  EXPECT_EQ(Date::from_days(0).weekday(), 4);  // a Thursday
}

TEST(Date, EmptyDateSortsFirstAndStaysEmpty) {
  Date empty;
  EXPECT_TRUE(empty.empty());
  EXPECT_LT(empty, ymd(1, 1, 1));
  // A day count this far below zero still means a real date, in the first century, so the empty
  // date must sort below it too.
  EXPECT_LT(empty, Date::from_days(-700000));
  EXPECT_EQ(empty.year(), 0);
  EXPECT_EQ(empty.month(), 0);
  EXPECT_EQ(empty.day(), 0);
  EXPECT_EQ(empty.weekday(), 0);
  EXPECT_TRUE(empty.plus_days(5).empty());
  EXPECT_TRUE(empty.plus_months(1).empty());
  EXPECT_TRUE(empty.first_of_month().empty());
  EXPECT_TRUE(empty.last_of_month().empty());
  EXPECT_EQ(empty.iso(), "");
  // The blank form keeps the ten characters of a written date, so columns stay aligned.
  EXPECT_EQ(empty.dmy(), "  .  .    ");
  EXPECT_EQ(empty.days_until(ymd(2024, 1, 1)), 0);
}

TEST(Date, MonthArithmeticCutsToTheMonthsEnd) {
  struct Case {
    Date from;
    int months;
    Date expected;
  };
  // The day is cut only when the target month is too short: 31 May 2024 plus 13 months is June
  // 2025, which ends on the 30th. The cut is not undone later, so adding a month and taking it
  // away again can lose days.
  const Case cases[] = {
      {ymd(2024, 1, 31), 1, ymd(2024, 2, 29)},  {ymd(2023, 1, 31), 1, ymd(2023, 2, 28)},
      {ymd(2024, 3, 31), -1, ymd(2024, 2, 29)}, {ymd(2024, 12, 15), 1, ymd(2025, 1, 15)},
      {ymd(2024, 5, 31), 13, ymd(2025, 6, 30)}, {ymd(2024, 2, 29), -12, ymd(2023, 2, 28)},
      {ymd(2024, 1, 1), -1, ymd(2023, 12, 1)},  {ymd(2024, 8, 30), 0, ymd(2024, 8, 30)},
  };
  for (const Case& c : cases) EXPECT_EQ(c.from.plus_months(c.months), c.expected) << c.from.iso() << " " << c.months;

  EXPECT_EQ(ymd(2024, 2, 10).first_of_month(), ymd(2024, 2, 1));
  EXPECT_EQ(ymd(2024, 2, 10).last_of_month(), ymd(2024, 2, 29));
  EXPECT_EQ(ymd(2024, 12, 1).last_of_month(), ymd(2024, 12, 31));
  // The leap day lies between the two dates, so the distance is 2 and not 1.
  EXPECT_EQ(ymd(2024, 2, 28).days_until(ymd(2024, 3, 1)), 2);
  EXPECT_EQ(ymd(2024, 3, 1).days_until(ymd(2024, 2, 28)), -2);
}

TEST(Date, ReadsAndWritesText) {
  EXPECT_EQ(Date::parse_iso("2024-03-17"), ymd(2024, 3, 17));
  EXPECT_EQ(Date::parse_iso(""), Date());
  EXPECT_EQ(Date::parse_dmy("17.03.2024"), ymd(2024, 3, 17));
  EXPECT_EQ(Date::parse_dmy("7.3.2024"), ymd(2024, 3, 7));
  EXPECT_EQ(Date::parse_dmy(""), Date());
  EXPECT_EQ(Date::parse_dmy("  .  .    "), Date());
  for (const char* bad : {"2024-3-17", "2024-02-30", "abc", "2024-03-17x", "17.03.2024"})
    EXPECT_FALSE(Date::parse_iso(bad)) << bad;
  // A day or month may have one digit, but the year needs four, and nothing may follow it.
  for (const char* bad : {"31.04.2024", "17.03.24", "17/03/2024", "17.03.2024.", "x.3.2024"})
    EXPECT_FALSE(Date::parse_dmy(bad)) << bad;

  EXPECT_EQ(ymd(2024, 3, 7).iso(), "2024-03-07");
  EXPECT_EQ(ymd(2024, 3, 7).dmy(), "07.03.2024");
  EXPECT_EQ(ymd(987, 1, 2).iso(), "0987-01-02");
}

TEST(DateTime, ConvertsUnixSecondsInUtc) {
  EXPECT_EQ(DateTime::from_unix(0).iso(), "1970-01-01T00:00:00");
  // One second before the epoch belongs to the previous day. Division that cuts toward zero would
  // leave it on 1 January with a negative time.
  EXPECT_EQ(DateTime::from_unix(-1).iso(), "1969-12-31T23:59:59");
  DateTime t = DateTime::from_unix(1710662700);
  EXPECT_EQ(t.iso(), "2024-03-17T08:05:00");
  EXPECT_EQ(t.dmy(), "17.03.2024 08:05:00");
  EXPECT_EQ(t.unix_seconds(), 1710662700);
  EXPECT_EQ(t.hour(), 8);
  EXPECT_EQ(t.minute(), 5);
  // 86370 seconds plus 45 is 86415, one full day of 86400 and 15 seconds over, and the extra day
  // lands on 29 February.
  EXPECT_EQ(DateTime(ymd(2024, 2, 28), 23 * 3600 + 59 * 60 + 30).plus_seconds(45).iso(), "2024-02-29T00:00:15");
  EXPECT_EQ(DateTime().unix_seconds(), 0);
  // An empty date-time gives 0 Unix seconds like the epoch itself, yet sorts before a moment in
  // 1969, so ordering cannot rest on unix_seconds.
  EXPECT_LT(DateTime(), DateTime::from_unix(std::int64_t{-86400} * 365));
  EXPECT_EQ(DateTime().dmy(), "  .  .       :  :  ");
}

TEST(DateTime, ReadsIsoText) {
  DateTime expected(ymd(2024, 3, 17), 8 * 3600 + 5 * 60);
  EXPECT_EQ(DateTime::parse_iso("2024-03-17T08:05:00"), expected);
  EXPECT_EQ(DateTime::parse_iso("2024-03-17 08:05:00"), expected);
  EXPECT_EQ(DateTime::parse_iso("2024-03-17 08:05"), expected);
  EXPECT_EQ(DateTime::parse_iso(""), DateTime());
  // The time is required, its hour needs two digits, and 24:00 is refused; only the seconds may be
  // left out, as above.
  for (const char* bad : {"2024-03-17", "2024-03-17T24:00:00", "2024-03-17T08:60:00", "2024-03-17T8:05:00", "x"})
    EXPECT_FALSE(DateTime::parse_iso(bad)) << bad;
}

TEST(DateTime, LocalTimeFollowsTheZone) {
  const char* saved = std::getenv("TZ");
  // The text is copied because setenv may overwrite or move what getenv pointed to.
  std::string previous = saved ? saved : "";
  setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
  // The C library takes up a changed TZ reliably only after tzset, so the call follows the
  // restoring below as well.
  tzset();
  EXPECT_EQ(DateTime::from_unix_local(1710662700).iso(), "2024-03-17T09:05:00");  // winter time, UTC+1
  EXPECT_EQ(DateTime::from_unix_local(1720000000).iso(), "2024-07-03T11:46:40");  // summer time, UTC+2
  // An unset variable is removed again rather than set to an empty text, which the library reads
  // as a zone of its own.
  if (saved) {
    setenv("TZ", previous.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

}  // namespace
}  // namespace dilna
