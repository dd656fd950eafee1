#pragma once
// UTF-8 text helpers. Widths and positions count characters, never bytes, so business code
// uses these and not size() or substr(). Positions are 0-based.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dilna::text {

// How two texts are compared: whole values, or whether the first begins with the second.
// Trailing blanks never count in either.
enum class Match { whole, prefix };

std::size_t length(std::string_view s);                    // characters
std::string left(std::string_view s, std::size_t count);   // the first `count` characters
std::string right(std::string_view s, std::size_t count);  // the last `count` characters
std::string mid(std::string_view s, std::size_t start, std::size_t count = std::string_view::npos);
// Cut or padded with blanks on the right to exactly `width` characters.
std::string padded(std::string_view s, std::size_t width);
// Padded with blanks on the left (right-aligned) or cut to its last `width` characters.
std::string padded_left(std::string_view s, std::size_t width);
// Character position of `needle` in `haystack`, or nothing.
std::optional<std::size_t> at(std::string_view haystack, std::string_view needle, std::size_t from = 0);
// The character at a position, as its UTF-8 text; empty past the end.
std::string char_at(std::string_view s, std::size_t position);

std::string trim(std::string_view s);   // blanks and tabs at both ends
std::string rtrim(std::string_view s);  // trailing blanks
std::string ltrim(std::string_view s);  // leading blanks
std::string upper(std::string_view s);  // Czech and Slovak letters included
std::string lower(std::string_view s);

bool starts_with(std::string_view s, std::string_view prefix);
// Compares with trailing blanks ignored on both sides; `prefix` asks whether `s` begins with `pattern`.
bool matches(std::string_view s, std::string_view pattern, Match how);
bool equal_trimmed(std::string_view a, std::string_view b);  // both sides trimmed
bool equal_ignoring_case(std::string_view a, std::string_view b);

std::string replace_all(std::string_view s, std::string_view from, std::string_view to);
std::vector<std::string> split(std::string_view s, std::string_view separator);
std::string repeat(std::string_view s, std::size_t count);

// Whether the text is valid UTF-8; `repaired` replaces each bad byte by "?".
bool valid_utf8(std::string_view s);
std::string repaired_utf8(std::string_view s);

// One character read at a byte offset: its code point and its size in bytes. A byte that starts
// no well-formed character gives no code point and a size of 1.
struct Decoded {
  std::optional<char32_t> code_point;
  std::size_t size;
};
Decoded decode_at(std::string_view s, std::size_t offset);
void append_utf8(std::string& out, char32_t code_point);

}  // namespace dilna::text
