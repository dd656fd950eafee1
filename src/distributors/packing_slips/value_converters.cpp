#include "distributors/packing_slips/value_converters.h"

#include <cctype>

#include "base/text.h"

namespace dilna::packing_slips {

namespace {

int number_at(std::string_view s, std::size_t from, std::size_t count) {
  if (s.size() < from + count) return -1;
  int n = 0;
  for (std::size_t i = from; i < from + count; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return -1;
    n = n * 10 + (s[i] - '0');
  }
  return n;
}

// "2024-03-17T08:05:00.123+01:00" and "2024.03.17 08:05:00" alike; fractions and zones dropped.
Value date_time(std::string_view text) {
  std::string t = text::left(text, 19);
  for (char& c : t) {
    if (c == '-') c = '.';
    if (c == 'T') c = ' ';
  }
  const auto date = Date::from_ymd(number_at(t, 0, 4), number_at(t, 5, 2), number_at(t, 8, 2));
  if (!date) return Value(DateTime());
  const int h = number_at(t, 11, 2), m = number_at(t, 14, 2), s = number_at(t, 17, 2);
  if (h < 0 || m < 0 || s < 0 || h > 23 || m > 59 || s > 59) return Value(DateTime(*date, 0));
  return Value(DateTime(*date, h * 3600 + m * 60 + s));
}

std::string without_blanks(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c != ' ') out += c;
  }
  return out;
}

}  // namespace

Decimal leading_number(std::string_view text) {
  std::string digits;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) digits += text[i++];
  bool point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      digits += c;
    } else if ((c == '.' || c == ',') && !point) {
      point = true;
      digits += '.';
    } else {
      break;
    }
  }
  return Decimal::parse(digits).value_or(Decimal());
}

Value service_value(std::string_view text, char type) {
  switch (type) {
    case 'T':
      return date_time(text);
    case 'D': {
      const auto d = Date::from_ymd(number_at(text, 6, 4), number_at(text, 3, 2), number_at(text, 0, 2));
      return Value(d.value_or(Date()));
    }
    case 'L':
      return Value(text::equal_ignoring_case(text, "TRUE"));
    case 'N':
    case 'Y':
      return Value(leading_number(without_blanks(text)));
    default:
      return Value(std::string(text));
  }
}

Value form_value(std::string_view text, char type) {
  switch (type) {
    case 'T':
      return date_time(text);
    case 'D': {
      const auto d = Date::from_ymd(number_at(text, 0, 4), number_at(text, 5, 2), number_at(text, 8, 2));
      return Value(d.value_or(Date()));
    }
    case 'L':
      return Value(text::equal_ignoring_case(text, "TRUE") || text == "1");
    case 'N':
    case 'Y':
      return Value(leading_number(without_blanks(text)));
    default:
      return Value(std::string(text));
  }
}

}  // namespace dilna::packing_slips
