// UTF-8 text by characters. A well-formed sequence is one character; a byte that starts no
// well-formed sequence counts as one character of its own, so that broken text never hangs or
// loses bytes.
#include "base/text.h"

#include <algorithm>

namespace dilna::text {

namespace {

unsigned char byte(std::string_view s, std::size_t i) { return static_cast<unsigned char>(s[i]); }

bool continuation(std::string_view s, std::size_t i) { return i < s.size() && (byte(s, i) & 0xC0) == 0x80; }

// Length of the well-formed sequence at `i`, or 0 when the bytes there are not one.
std::size_t sequence_length(std::string_view s, std::size_t i) {
  unsigned char b = byte(s, i);
  if (b < 0x80) return 1;
  std::size_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 ? 2 : 0;
  if (n == 0 || b > 0xF4) return 0;
  for (std::size_t k = 1; k < n; ++k)
    if (!continuation(s, i + k)) return 0;
  unsigned char second = byte(s, i + 1);
  if (b == 0xE0 && second < 0xA0) return 0;  // overlong
  if (b == 0xED && second > 0x9F) return 0;  // surrogate
  if (b == 0xF0 && second < 0x90) return 0;  // overlong
  if (b == 0xF4 && second > 0x8F) return 0;  // above U+10FFFF
  return n;
}

// Bytes taken by the character at `i`.
std::size_t char_size(std::string_view s, std::size_t i) { return std::max<std::size_t>(sequence_length(s, i), 1); }

// Byte offset of the character at position `position`, or s.size() past the end.
std::size_t offset_of(std::string_view s, std::size_t position) {
  std::size_t i = 0;
  for (; i < s.size() && position > 0; --position) i += char_size(s, i);
  return i;
}

char32_t decode(std::string_view s, std::size_t i, std::size_t n) {
  unsigned char b = byte(s, i);
  if (n == 1) return b;
  char32_t c = b & (0x7F >> n);
  for (std::size_t k = 1; k < n; ++k) c = (c << 6) | (byte(s, i + k) & 0x3F);
  return c;
}

void encode(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Latin Extended-A pairs a capital with the small letter one above it, except in the two runs
// where the capital is odd (Ĺ..ň and Ź..ž).
bool odd_capital_run(char32_t c) { return (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E); }

char32_t to_upper(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 32;  // à..þ without ÷
  if (c == 0xFF) return 0x178;                               // ÿ
  if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F) {
    bool small = odd_capital_run(c) ? c % 2 == 0 : c % 2 == 1;
    return small ? c - 1 : c;
  }
  return c;
}

char32_t to_lower(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;  // À..Þ without ×
  if (c == 0x178) return 0xFF;                             // Ÿ
  if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F) {
    bool capital = odd_capital_run(c) ? c % 2 == 1 : c % 2 == 0;
    return capital ? c + 1 : c;
  }
  return c;
}

template <class Map>
std::string mapped(std::string_view s, Map map) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    std::size_t n = sequence_length(s, i);
    if (n == 0) {
      out += s[i++];  // an unreadable byte passes unchanged
      continue;
    }
    encode(map(decode(s, i, n)), out);
    i += n;
  }
  return out;
}

std::string_view without_trailing_blanks(std::string_view s) {
  std::size_t end = s.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view{} : s.substr(0, end + 1);
}

}  // namespace

Decoded decode_at(std::string_view s, std::size_t offset) {
  std::size_t n = sequence_length(s, offset);
  if (n == 0) return {std::nullopt, 1};
  return {decode(s, offset, n), n};
}

void append_utf8(std::string& out, char32_t code_point) { encode(code_point, out); }

std::size_t length(std::string_view s) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < s.size(); i += char_size(s, i)) ++count;
  return count;
}

std::string left(std::string_view s, std::size_t count) { return std::string(s.substr(0, offset_of(s, count))); }

std::string right(std::string_view s, std::size_t count) {
  std::size_t total = length(s);
  return total <= count ? std::string(s) : std::string(s.substr(offset_of(s, total - count)));
}

std::string mid(std::string_view s, std::size_t start, std::size_t count) {
  std::size_t from = offset_of(s, start);
  std::string_view rest = s.substr(from);
  return count == std::string_view::npos ? std::string(rest) : std::string(rest.substr(0, offset_of(rest, count)));
}

std::string padded(std::string_view s, std::size_t width) {
  std::string out = left(s, width);
  std::size_t have = length(out);
  if (have < width) out.append(width - have, ' ');
  return out;
}

std::string padded_left(std::string_view s, std::size_t width) {
  std::size_t have = length(s);
  if (have >= width) return right(s, width);
  return std::string(width - have, ' ') + std::string(s);
}

std::optional<std::size_t> at(std::string_view haystack, std::string_view needle, std::size_t from) {
  if (needle.empty()) return std::nullopt;
  std::size_t start = offset_of(haystack, from);
  std::size_t found = haystack.find(needle, start);
  if (found == std::string_view::npos) return std::nullopt;
  // A match must start on a character boundary; UTF-8 guarantees that for valid needles.
  return length(haystack.substr(0, found));
}

std::string char_at(std::string_view s, std::size_t position) {
  std::size_t i = offset_of(s, position);
  if (i >= s.size()) return {};
  return std::string(s.substr(i, char_size(s, i)));
}

namespace {

// Without blanks and tabs at either end. Looked at a character at a time: searching for either
// of two characters costs a call for each.
std::string_view trimmed_view(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

std::string trim(std::string_view s) { return std::string(trimmed_view(s)); }

std::string rtrim(std::string_view s) { return std::string(without_trailing_blanks(s)); }

std::string ltrim(std::string_view s) {
  std::size_t first = s.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string{} : std::string(s.substr(first));
}

std::string upper(std::string_view s) { return mapped(s, to_upper); }
std::string lower(std::string_view s) { return mapped(s, to_lower); }

bool starts_with(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

bool matches(std::string_view s, std::string_view pattern, Match how) {
  std::string_view a = without_trailing_blanks(s);
  std::string_view b = without_trailing_blanks(pattern);
  return how == Match::whole ? a == b : starts_with(a, b);
}

bool equal_trimmed(std::string_view a, std::string_view b) { return trimmed_view(a) == trimmed_view(b); }

bool equal_ignoring_case(std::string_view a, std::string_view b) { return upper(a) == upper(b); }

std::string replace_all(std::string_view s, std::string_view from, std::string_view to) {
  if (from.empty()) return std::string(s);
  std::string out;
  std::size_t start = 0;
  for (std::size_t found; (found = s.find(from, start)) != std::string_view::npos; start = found + from.size()) {
    out.append(s.substr(start, found - start));
    out.append(to);
  }
  out.append(s.substr(start));
  return out;
}

std::vector<std::string> split(std::string_view s, std::string_view separator) {
  if (separator.empty()) return {std::string(s)};
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t found; (found = s.find(separator, start)) != std::string_view::npos;
       start = found + separator.size()) {
    parts.emplace_back(s.substr(start, found - start));
  }
  parts.emplace_back(s.substr(start));
  return parts;
}

std::string repeat(std::string_view s, std::size_t count) {
  std::string out;
  out.reserve(s.size() * count);
  for (std::size_t k = 0; k < count; ++k) out.append(s);
  return out;
}

bool valid_utf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    // Most of every text is ASCII, each byte a character of its own: checked where it lies.
    if (byte(s, i) < 0x80) {
      ++i;
      continue;
    }
    std::size_t n = sequence_length(s, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string repaired_utf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    std::size_t n = sequence_length(s, i);
    if (n == 0) {
      out += '?';
      ++i;
    } else {
      out.append(s.substr(i, n));
      i += n;
    }
  }
  return out;
}

}  // namespace dilna::text
