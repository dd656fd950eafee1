// Civil calendar dates on <chrono>: a date is a count of days since 1970-01-01.
#include "base/date.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>

#include "base/error.h"

namespace dilna {

namespace {

namespace chr = std::chrono;

constexpr int seconds_per_day = 86400;

chr::year_month_day civil(std::int32_t days) { return chr::year_month_day{chr::sys_days{chr::days{days}}}; }

// The inverse of civil. The caller must pass an existing day, as from_ymd ensures with ok().
std::int32_t days_of(const chr::year_month_day& ymd) {
  return static_cast<std::int32_t>(chr::sys_days{ymd}.time_since_epoch().count());
}

bool blank(std::string_view s) { return s.find_first_not_of(" \t") == std::string_view::npos; }

std::string_view trimmed(std::string_view s) {
  std::size_t first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// Reads exactly the digits of `s`, between `min_digits` and `max_digits` of them.
std::optional<int> number(std::string_view s, std::size_t min_digits, std::size_t max_digits) {
  // The length limit also keeps the sum below within int; the callers here ask for at most four
  // digits. Signs and blanks are refused like other non-digits.
  if (s.size() < min_digits || s.size() > max_digits) return std::nullopt;
  int value = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// Splits "a<sep>b<sep>c" into exactly three parts.
std::optional<std::array<std::string_view, 3>> three_parts(std::string_view s, char separator) {
  std::size_t first = s.find(separator);
  if (first == std::string_view::npos) return std::nullopt;
  std::size_t second = s.find(separator, first + 1);
  // A third separator refuses the text, so "2024-03-17-1" is not read as a date. Parts may still
  // be empty; number() turns those away through its minimum length.
  if (second == std::string_view::npos || s.find(separator, second + 1) != std::string_view::npos) return std::nullopt;
  return std::array<std::string_view, 3>{s.substr(0, first), s.substr(first + 1, second - first - 1),
                                         s.substr(second + 1)};
}

// Division rounding down, where C++ rounds towards zero: -1 / 86400 is 0 with a remainder, so 1 is
// taken off and the result is day -1.
std::int64_t floor_div(std::int64_t a, std::int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

}  // namespace

std::optional<Date> Date::from_ymd(int year, int month, int day) {
  // The ranges are tested before the casts to unsigned, which would turn a negative month or day
  // into a large number. Days such as 30 February pass here and are caught by ok().
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  chr::year_month_day ymd{chr::year{year}, chr::month{static_cast<unsigned>(month)},
                          chr::day{static_cast<unsigned>(day)}};
  if (!ymd.ok()) return std::nullopt;
  return Date(days_of(ymd));
}

Date Date::ymd(int year, int month, int day) {
  std::optional<Date> date = from_ymd(year, month, day);
  if (!date) fail(error_number::general, fmt::format("Not a calendar day: {}-{}-{}", year, month, day));
  return *date;
}

std::optional<Date> Date::parse_iso(std::string_view text) {
  if (blank(text)) return Date();
  auto parts = three_parts(trimmed(text), '-');
  if (!parts) return std::nullopt;
  auto year = number((*parts)[0], 4, 4);
  auto month = number((*parts)[1], 2, 2);
  auto day = number((*parts)[2], 2, 2);
  if (!year || !month || !day) return std::nullopt;
  return from_ymd(*year, *month, *day);
}

std::optional<Date> Date::parse_dmy(std::string_view text) {
  // The blank date mask "  .  .    " is the empty date as much as an empty text is.
  if (text.find_first_not_of(" \t.") == std::string_view::npos) return Date();
  auto parts = three_parts(trimmed(text), '.');
  if (!parts) return std::nullopt;
  // Day and month may have one digit, but the year needs four, so "7.3.2024" is read and "7.3.24"
  // is not.
  auto day = number((*parts)[0], 1, 2);
  auto month = number((*parts)[1], 1, 2);
  auto year = number((*parts)[2], 4, 4);
  if (!year || !month || !day) return std::nullopt;
  return from_ymd(*year, *month, *day);
}

// Takes the count unchecked, so years outside 1 to 9999 can arise here, unlike in from_ymd.
// INT32_MIN is the mark of the empty date and gives that.
Date Date::from_days(std::int32_t days_since_1970) { return Date(days_since_1970); }

int Date::year() const { return empty() ? 0 : static_cast<int>(civil(days_).year()); }
int Date::month() const { return empty() ? 0 : static_cast<int>(static_cast<unsigned>(civil(days_).month())); }
int Date::day() const { return empty() ? 0 : static_cast<int>(static_cast<unsigned>(civil(days_).day())); }

int Date::weekday() const {
  if (empty()) return 0;
  return static_cast<int>(chr::weekday{chr::sys_days{chr::days{days_}}}.iso_encoding());
}

// The empty date must be kept apart, because adding to its mark INT32_MIN would make it a real day
// in the far past.
Date Date::plus_days(int days) const { return empty() ? Date() : Date(days_ + days); }

Date Date::plus_months(int months) const {
  if (empty()) return Date();
  chr::year_month_day ymd = civil(days_);
  // Months are added to year and month without the day, so the year carries over: 2023-11 plus 3
  // is 2024-02, whose last day is the 29th.
  chr::year_month_day_last target_month_end{(ymd.year() / ymd.month() + chr::months{months}) / chr::last};
  // The 31st of January plus one month is the last day of February.
  chr::day day = std::min(ymd.day(), target_month_end.day());
  return Date(days_of(chr::year_month_day{target_month_end.year(), target_month_end.month(), day}));
}

Date Date::first_of_month() const {
  if (empty()) return Date();
  chr::year_month_day ymd = civil(days_);
  return Date(days_of(ymd.year() / ymd.month() / chr::day{1}));
}

Date Date::last_of_month() const {
  if (empty()) return Date();
  chr::year_month_day ymd = civil(days_);
  return Date(days_of(chr::year_month_day{ymd.year() / ymd.month() / chr::last}));
}

int Date::days_until(const Date& later) const {
  if (empty() || later.empty()) return 0;
  // Negative when `later` is in fact the earlier date: from 20 March to 17 March is -3.
  return later.days_ - days_;
}

namespace {

// Writes `value` as `width` digits ending just before `end`.
void put_digits(char* end, unsigned value, int width) {
  // Fills from the right, so 7 in width 2 writes "7" and then "0" before it. Digits beyond the
  // width are dropped, which is why iso() checks the year first.
  for (int i = 0; i < width; ++i, value /= 10) *--end = static_cast<char>('0' + value % 10);
}

}  // namespace

// Every stored date is written this way, so its text is made from one calendar conversion.
std::string Date::iso() const {
  if (empty()) return {};
  const chr::year_month_day ymd = civil(days_);
  const int year = static_cast<int>(ymd.year());
  const auto month = static_cast<unsigned>(ymd.month());
  const auto day = static_cast<unsigned>(ymd.day());
  // from_days and plus_days can reach such years, which do not fit the four digits of the fixed
  // pattern below.
  if (year < 0 || year > 9999) return fmt::format("{:04}-{:02}-{:02}", year, month, day);
  std::string out = "0000-00-00";
  // Each offset is the position just after its field: 4 and 7 are the dashes, 10 is the end of the
  // text.
  put_digits(out.data() + 4, static_cast<unsigned>(year), 4);
  put_digits(out.data() + 7, month, 2);
  put_digits(out.data() + 10, day, 2);
  return out;
}

std::string Date::dmy() const {
  if (empty()) return "  .  .    ";
  return fmt::format("{:02}.{:02}.{:04}", day(), month(), year());
}

std::optional<DateTime> DateTime::parse_iso(std::string_view text) {
  if (blank(text)) return DateTime();
  std::string_view s = trimmed(text);
  std::size_t split = s.find_first_of("T ");
  if (split == std::string_view::npos) return std::nullopt;
  std::optional<Date> date = Date::parse_iso(s.substr(0, split));
  // Text that starts with "T" leaves an empty date part, which Date::parse_iso accepts as the
  // empty date; a clock time without a day is refused here.
  if (!date || date->empty()) return std::nullopt;
  std::string_view clock = s.substr(split + 1);
  // Only `second` starts at 0, for the form without seconds. Hour and minute start with nothing,
  // so a clock of neither form fails the test below.
  std::optional<int> hour, minute, second = 0;
  if (auto parts = three_parts(clock, ':')) {
    hour = number((*parts)[0], 2, 2);
    minute = number((*parts)[1], 2, 2);
    second = number((*parts)[2], 2, 2);
  } else if (clock.size() == 5 && clock[2] == ':') {  // "08:05" without seconds
    hour = number(clock.substr(0, 2), 2, 2);
    minute = number(clock.substr(3), 2, 2);
  }
  // 24:00 and second 60 are refused, and so is "08:05:00Z", because its third part is not exactly
  // two digits.
  if (!hour || !minute || !second || *hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
  return DateTime(*date, *hour * 3600 + *minute * 60 + *second);
}

DateTime DateTime::from_unix(std::int64_t seconds) {
  // Rounding down keeps the second of the day from 0 to 86399 before 1970 too: -1 gives day -1 and
  // second 86399, which is 1969-12-31T23:59:59.
  std::int64_t days = floor_div(seconds, seconds_per_day);
  return DateTime(Date::from_days(static_cast<std::int32_t>(days)), static_cast<int>(seconds - days * seconds_per_day));
}

DateTime DateTime::from_unix_local(std::int64_t seconds) {
  std::time_t time = static_cast<std::time_t>(seconds);
  std::tm local{};
  // When the system cannot convert the time, the result is in UTC instead of local time.
  if (!localtime_r(&time, &local)) return from_unix(seconds);
  // tm counts years from 1900 and months from 0. A leap second 60 is cut to 59, since it could
  // otherwise run into the next minute.
  return DateTime(Date::ymd(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday),
                  local.tm_hour * 3600 + local.tm_min * 60 + std::min(local.tm_sec, 59));
}

std::int64_t DateTime::unix_seconds() const {
  if (empty()) return 0;
  // The day count is widened before multiplying, because the seconds outgrow 32 bits from day
  // 24856 on.
  return static_cast<std::int64_t>(date_.days()) * seconds_per_day + seconds_;
}

DateTime DateTime::plus_seconds(std::int64_t seconds) const {
  if (empty()) return DateTime();
  // Going through the total count carries over midnight: 23:59:50 plus 20 seconds is 00:00:10 of
  // the next day. Both conversions use UTC, so no clock change shifts the result.
  return from_unix(unix_seconds() + seconds);
}

std::string DateTime::iso() const {
  if (empty()) return {};
  return fmt::format("{}T{:02}:{:02}:{:02}", date_.iso(), hour(), minute(), second());
}

std::string DateTime::dmy() const {
  if (empty()) return "  .  .       :  :  ";
  return fmt::format("{} {:02}:{:02}:{:02}", date_.dmy(), hour(), minute(), second());
}

}  // namespace dilna
