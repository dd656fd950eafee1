/*
 * Turns typed values into text and text back into typed values. The string2value overloads narrow
 * down to one: the record form passes the member's current value, the target form derives a
 * FieldKind from it, and the switch over the kind does the reading. value2string goes the other
 * way by the type the value holds.
 */
#include "application/value_texts.h"

#include <fmt/format.h>

#include <algorithm>

#include "base/error.h"
#include "base/text.h"

namespace dilna {
namespace {

// The number at the start of a text: leading blanks, a sign, digits and one decimal point
// ("." or ","); reading stops at the first character that does not fit.
Decimal leading_number(std::string_view text) {
  // "-12,5 kg" collects "-12.5", and "1.2.3" stops at the second point and gives 1.2.
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  std::string number;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) number += text[i++];
  bool point = false, digits = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      number += c;
      digits = true;
    } else if ((c == '.' || c == ',') && !point) {
      number += '.';
      point = true;
    } else {
      break;
    }
  }
  // A lone sign or point has no digit and gives 0 here, so the next line has a character to look
  // at. "12," was collected as "12." and loses its point before parsing.
  if (!digits) return Decimal();
  if (number.back() == '.') number.pop_back();
  return Decimal::parse(number).value_or(Decimal());
}

Date date_of(std::string_view text) {
  // This also takes in the mask "    -  -  " that value2string writes for the empty date, so that
  // text reads back as empty.
  if (text.find_first_not_of("- ") == std::string_view::npos) return Date{};
  const std::string t = text::trim(text);
  // Exactly the form value2string writes: four-digit year, two-digit month and day.
  const bool shaped = t.size() == 10 && t[4] == '-' && t[7] == '-';
  std::optional<Date> d = shaped ? Date::parse_iso(t) : std::nullopt;
  if (!d) fail(error_number::general, fmt::format("\"{}\" is not a date of the form YYYY-MM-DD", t));
  return *d;
}

DateTime datetime_of(std::string_view text) {
  if (text::trim(text).empty()) return DateTime{};
  std::optional<DateTime> dt = DateTime::parse_iso(text::trim(text));
  if (!dt) fail(error_number::general, fmt::format("\"{}\" is not a date and time", text::trim(text)));
  return *dt;
}

// Text and null both end as text; memo is never returned, which changes nothing because
// string2value reads both kinds alike.
FieldKind kind_of_value(const Value& v) {
  if (v.is<bool>()) return FieldKind::logical;
  if (v.is<Int>()) return FieldKind::integer;
  if (v.is<Decimal>()) return FieldKind::decimal;
  if (v.is<Date>()) return FieldKind::date;
  if (v.is<DateTime>()) return FieldKind::datetime;
  return FieldKind::text;
}

std::string with_point(std::string digits, std::string_view point) {
  if (point == ",") std::replace(digits.begin(), digits.end(), '.', ',');
  return digits;
}

}  // namespace

Value string2value(std::string_view text, FieldKind kind) {
  switch (kind) {
    case FieldKind::text:
    case FieldKind::memo:
      return Value(std::string(text));
    case FieldKind::integer:
      // Rounds to a whole number before the conversion: "2,5" gives 3 and "-2.5" gives -3.
      return Value(leading_number(text).rounded(0, Rounding::half_away_from_zero).to_int());
    case FieldKind::decimal:
      return Value(leading_number(text));
    case FieldKind::logical:
      return Value(text::upper(text) == ".T.");
    case FieldKind::date:
      return Value(date_of(text));
    case FieldKind::datetime:
      return Value(datetime_of(text));
  }
  return Value(std::string(text));
}

Value string2value(std::string_view text, const Value& target) {
  if (target.is_null()) return Value(std::string(text));
  return string2value(text, kind_of_value(target));
}

Value string2value(std::string_view text, Record& record, std::string_view member) {
  // The kind comes from the value held before the set, so a member that is null receives plain
  // text.
  Value v = string2value(text, record.value(member));
  record.set(member, v);
  return v;
}

std::string value2string(const Value& value, std::string_view point) {
  if (const Text* t = value.get_if<Text>()) return *t;
  if (const Int* i = value.get_if<Int>()) return std::to_string(*i);
  if (const Decimal* d = value.get_if<Decimal>()) return with_point(d->to_string(fewest_decimals(*d, 4, 5)), point);
  if (const bool* b = value.get_if<bool>()) return *b ? ".T." : ".F.";
  if (const Date* d = value.get_if<Date>()) return d->empty() ? "    -  -  " : d->iso();
  if (const DateTime* dt = value.get_if<DateTime>()) {
    if (dt->empty()) return "    -  -  T  :  :  ";
    return fmt::format("{}T{:02d}:{:02d}:{:02d}", dt->date().iso(), dt->hour(), dt->minute(), dt->second());
  }
  return {};
}

int fewest_decimals(const Decimal& number, int most, int fallback) {
  // Counting upwards makes the first match the smallest: 2.50 rounds to 3, which differs, then to
  // 2.5, which is equal, so the answer is 1.
  for (int d = 0; d <= most; ++d)
    if (number.rounded(d, Rounding::half_away_from_zero) == number) return d;
  return fallback;
}

std::string money2string(const Decimal& amount, std::string_view point) {
  return with_point(amount.to_string(2), point);
}

}  // namespace dilna
