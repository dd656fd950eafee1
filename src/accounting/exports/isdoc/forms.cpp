/*
 * Turns amounts, dates and row texts into the strings the e-invoice carries, and invoice data into
 * usable file names. The functions share only constant tables, so they can be called in any order.
 */
#include "accounting/exports/isdoc/forms.h"

#include "base/text.h"

namespace dilna::isdoc {

// Writing a decimal rounds it half away from zero already.
Text number(const Decimal& value, int decimals) { return value.to_string(decimals); }

namespace {

void append_two_digits(Text& out, int value) {
  if (value < 10) out += '0';
  out += std::to_string(value);
}

}  // namespace

// Put together by hand: an e-invoice writes a date on every line.
Text date_text(const Date& date) {
  Text text = std::to_string(date.year());
  text += '-';
  append_two_digits(text, date.month());
  text += '-';
  append_two_digits(text, date.day());
  return text;
}

Text or_fallback(std::string_view value, std::string_view fallback) {
  Text trimmed = text::trim(value);
  // The fallback is returned untrimmed, so a caller can pass " " and get that blank back.
  return trimmed.empty() ? Text(fallback) : trimmed;
}

namespace {

// Paired by position with `plain`: a letter added to one needs its counterpart at the same index
// in the other.
constexpr std::u32string_view accented = U"ÁÄČĎÉĚËÍŇÓÖŘŠŤÚŮÜÝŽáäčďéěëíňóöřšťúůüýž";
constexpr std::string_view plain = "AACDEEEINOORSTUUUYZaacdeeeinoorstuuuyz";
constexpr std::string_view punctuation = ":\"!#$%&()*+,-./;<=>?@\\^_{}~[]";

}  // namespace

Text dej_text_bez_cz(std::string_view input, bool keep_case, bool keep_other) {
  const Text source = keep_case ? Text(input) : text::upper(input);
  Text out;
  for (std::size_t at = 0; at < source.size();) {
    const text::Decoded d = text::decode_at(source, at);
    // Bytes that decode to no code point skip the lookup and are copied unchanged.
    const std::size_t place = d.code_point ? accented.find(*d.code_point) : std::u32string_view::npos;
    if (place != std::u32string_view::npos)
      out += plain[place];
    else
      out.append(source, at, d.size);
    at += d.size;
  }
  if (keep_other) return out;
  Text cleaned;
  // Trimming comes before the deletion, so "(a )" ends as "a " with its blank kept.
  for (char c : text::trim(out))
    if (punctuation.find(c) == std::string_view::npos) cleaned += c;
  return cleaned;
}

Text safe_file_name(std::string_view name) {
  Text out(name);
  for (char& c : out)
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '_';
  return out;
}

}  // namespace dilna::isdoc
