#include "accounting/fiscal/fiscal_context.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "base/text.h"

namespace dilna {

namespace {

// The values of the lines that begin with `key` in any letter case, in file order; a longer
// word that begins with the key counts too, as existing settings files rely on. Each is handed
// to `take`, so a later line that is taken overrides an earlier one, and a line whose value a
// setting does not take changes nothing.
template <class Take>
void each_value(const std::vector<std::string>& lines, std::string_view key, Take take) {
  const std::string wanted = text::upper(key);
  for (const std::string& line : lines) {
    if (!text::starts_with(text::upper(line), wanted)) continue;
    const auto equals = line.find('=');
    take(equals == std::string::npos ? std::string() : line.substr(equals + 1));
  }
}

// The number that a value begins with, its fraction included ("1.5x" reads 1.5); nothing
// when it begins with no digit.
std::optional<Decimal> leading_number(std::string_view value) {
  const std::string trimmed = text::trim(value);
  std::size_t end = !trimmed.empty() && (trimmed[0] == '-' || trimmed[0] == '+') ? 1 : 0;
  const std::size_t first_digit = end;
  while (end < trimmed.size() && trimmed[end] >= '0' && trimmed[end] <= '9') ++end;
  if (end == first_digit) return std::nullopt;
  if (end + 1 < trimmed.size() && trimmed[end] == '.' && trimmed[end + 1] >= '0' && trimmed[end + 1] <= '9') {
    ++end;
    while (end < trimmed.size() && trimmed[end] >= '0' && trimmed[end] <= '9') ++end;
  }
  // Digits beyond any mode or count that a setting takes add nothing.
  return Decimal::parse(text::left(trimmed, std::min<std::size_t>(end, 30)));
}

// The whole-number part of a value, as the settings file means numbers. A number beyond the
// range of an int reads as its end, with its sign: every setting lies far inside that range,
// and a long run of digits in a hand-edited file must not stop the register.
std::optional<long long> leading_whole_number(std::string_view value) {
  const std::string trimmed = text::trim(value);
  std::size_t end = 0;
  const bool negative = !trimmed.empty() && trimmed[0] == '-';
  if (end < trimmed.size() && (trimmed[end] == '-' || trimmed[end] == '+')) ++end;
  const std::size_t first_digit = end;
  while (end < trimmed.size() && trimmed[end] >= '0' && trimmed[end] <= '9') ++end;
  if (end == first_digit) return std::nullopt;
  constexpr long long largest = std::numeric_limits<int>::max();
  long long number = 0;
  for (std::size_t at = first_digit; at < end && number <= largest; ++at) number = number * 10 + (trimmed[at] - '0');
  number = std::min(number, largest);
  return negative ? -number : number;
}

bool begins_with_any(std::string_view value, std::initializer_list<std::string_view> starts) {
  for (std::string_view start : starts)
    if (text::starts_with(value, start)) return true;
  return false;
}

std::string line_end_named(std::string_view value) {
  const std::string name = text::upper(text::trim(value));
  if (name == "LF") return "\n";
  if (name == "CR") return "\r";
  if (name == "LFCR") return "\n\r";
  if (name == "SPACE" || name == "NONE") return "";
  return std::string(record_line_end::crlf);
}

}  // namespace

bool FiscalContext::status_test_on() const {
  const std::string value = text::upper(text::trim(TestStavTM));
  return !begins_with_any(value, {"NE", "NO"});
}

std::chrono::milliseconds FiscalContext::time_wait() const {
  return std::chrono::milliseconds((TIME_WAIT * 1000).rounded(0, Rounding::half_away_from_zero).to_int());
}

FiscalContext read_fiscal_settings(std::string_view ini_text) {
  FiscalContext settings;
  std::vector<std::string> lines = text::split(text::replace_all(ini_text, "\r\n", "\n"), "\n");
  for (std::string& line : lines) line = text::replace_all(line, "\r", "");

  const auto each = [&lines](std::string_view key, auto take) { each_value(lines, key, take); };
  each("VAROSIN", [&](const std::string& v) { settings.VAROSIN = text::trim(v); });
  each("VAROSOUT", [&](const std::string& v) { settings.VAROSOUT = text::trim(v); });
  each("VAROSTM", [&](const std::string& v) { settings.VAROSTM = text::trim(v); });
  each("TEST_STAVU_TM", [&](const std::string& v) { settings.TestStavTM = text::trim(v); });
  each("TISK_ZAKAZKY", [&](const std::string& v) {
    settings.lgTiskZak = !begins_with_any(text::upper(text::trim(v)), {".F.", "NE", "NO", "NIE"});
  });
  each("TCP/IP", [&](const std::string& v) { settings.TCP_IP = text::trim(v); });
  each("PORT/IP", [&](const std::string& v) {
    if (auto n = leading_whole_number(v)) settings.PORT_IP = static_cast<int>(*n);
  });
  // Whole seconds only: existing settings files rely on a fraction being dropped.
  each("TIMEWAIT", [&](const std::string& v) {
    if (auto n = leading_whole_number(v); n && *n > 0) settings.TIME_WAIT = Decimal(*n);
  });
  each("NUMBERCYCLE", [&](const std::string& v) {
    if (auto n = leading_whole_number(v); n && *n > 0) settings.NUMB_CYCL = static_cast<int>(std::min(*n, 1000000LL));
  });
  each("TYP_KARTOU", [&](const std::string& v) {
    if (auto n = leading_whole_number(v); n && *n > 0) settings.TYP_KARTOU = text::trim(v);
  });
  each("NO_ROUNDING", [&](const std::string& v) {
    const std::string value = text::upper(text::trim(v));
    if (auto n = leading_number(value); n && *n > Decimal())
      settings.lgNoRouding = std::min(*n, Decimal(2));
    else
      settings.lgNoRouding = Decimal(begins_with_any(value, {".T.", "YES", "ANO"}) ? 2 : 0);
  });
  each("CRLF", [&](const std::string& v) { settings.lcCRLF = line_end_named(v); });
  return settings;
}

}  // namespace dilna
