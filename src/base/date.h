#pragma once
// Calendar dates and date-times. Both have an empty value that sorts before every date;
// a missing value (null) is std::optional and is distinct from empty.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dilna {

class Date {
 public:
  Date() = default;                                                   // the empty date
  static std::optional<Date> from_ymd(int year, int month, int day);  // nothing when not a real day
  static Date ymd(int year, int month, int day);                      // raises when not a real day
  // "2024-03-17"; an empty text gives the empty date; anything unreadable gives nothing.
  static std::optional<Date> parse_iso(std::string_view text);
  // "17.03.2024" or "17.3.2024"; blanks or an empty text give the empty date.
  static std::optional<Date> parse_dmy(std::string_view text);
  static Date from_days(std::int32_t days_since_1970);

  bool empty() const { return days_ == empty_days; }
  int year() const;     // 0 for the empty date
  int month() const;    // 0 for the empty date
  int day() const;      // 0 for the empty date
  int weekday() const;  // 1 Monday .. 7 Sunday; 0 for the empty date
  std::int32_t days() const { return days_; }

  Date plus_days(int days) const;      // the empty date stays empty
  Date plus_months(int months) const;  // the day is cut to the month's last day
  Date first_of_month() const;         // the empty date stays empty
  Date last_of_month() const;
  int days_until(const Date& later) const;  // 0 when either date is empty

  std::string iso() const;  // "2024-03-17", empty text for the empty date
  std::string dmy() const;  // "17.03.2024", "  .  .    " for the empty date

  friend bool operator==(const Date&, const Date&) = default;
  friend std::strong_ordering operator<=>(const Date&, const Date&) = default;

 private:
  static constexpr std::int32_t empty_days = INT32_MIN;
  explicit Date(std::int32_t days) : days_(days) {}
  std::int32_t days_ = empty_days;
};

class DateTime {
 public:
  DateTime() = default;  // empty
  DateTime(Date date, int seconds_of_day) : date_(date), seconds_(date.empty() ? 0 : seconds_of_day) {}
  static std::optional<DateTime> parse_iso(std::string_view text);  // "2024-03-17T08:05:00" or with a blank
  static DateTime from_unix(std::int64_t seconds);                  // UTC
  static DateTime from_unix_local(std::int64_t seconds);            // in the machine's time zone
  std::int64_t unix_seconds() const;                                // UTC; 0 for empty

  bool empty() const { return date_.empty(); }
  Date date() const { return date_; }
  int seconds_of_day() const { return seconds_; }
  int hour() const { return seconds_ / 3600; }
  int minute() const { return seconds_ / 60 % 60; }
  int second() const { return seconds_ % 60; }
  DateTime plus_seconds(std::int64_t seconds) const;

  std::string iso() const;  // "2024-03-17T08:05:00", empty text for empty
  std::string dmy() const;  // "17.03.2024 08:05:00", the blank mask for empty

  friend bool operator==(const DateTime&, const DateTime&) = default;
  friend std::strong_ordering operator<=>(const DateTime&, const DateTime&) = default;

 private:
  Date date_;
  int seconds_ = 0;
};

}  // namespace dilna
