#include "base/codepage.h"

#include <fmt/format.h>
#include <iconv.h>

#include <array>
#include <cerrno>
#include <optional>

#include "base/error.h"
#include "base/text.h"

namespace dilna::codepage {

namespace {

// One open conversion, reset before each use.
class Converter {
 public:
  Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {
    // iconv_open reports a failure as the handle (iconv_t)-1, which only a cast can name.
    if (handle_ == reinterpret_cast<iconv_t>(-1))  // NOLINT(performance-no-int-to-ptr)
      fail(error_number::general, fmt::format("No conversion from {} to {}", from, to));
  }
  ~Converter() { iconv_close(handle_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts `input`; at a sequence it cannot convert it calls `unconvertible(input, offset, out)`,
  // which appends a replacement and returns how many input bytes it stands for.
  template <class Replace>
  std::string convert(std::string_view input, Replace unconvertible) {
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    std::string out;
    std::array<char, 4096> buffer;
    std::size_t offset = 0;
    while (offset < input.size()) {
      char* in = const_cast<char*>(input.data() + offset);
      std::size_t in_left = input.size() - offset;
      char* to = buffer.data();
      std::size_t to_left = buffer.size();
      std::size_t result = iconv(handle_, &in, &in_left, &to, &to_left);
      int error = errno;
      out.append(buffer.data(), buffer.size() - to_left);
      offset = input.size() - in_left;
      if (result != static_cast<std::size_t>(-1) || error == E2BIG) continue;
      // EILSEQ: not convertible here; EINVAL: a sequence cut off at the end.
      offset += unconvertible(input, offset, out);
      iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
  }

 private:
  iconv_t handle_;
};

Converter& utf8_to_cp1250() {
  thread_local Converter converter("CP1250", "UTF-8");
  return converter;
}

Converter& cp1250_to_utf8() {
  thread_local Converter converter("UTF-8", "CP1250");
  return converter;
}

// Replaces one character of UTF-8 input by "?", or by a character reference when asked to.
std::size_t replace_character(std::string_view input, std::size_t offset, std::string& out, bool reference) {
  text::Decoded c = text::decode_at(input, offset);
  if (reference && c.code_point)
    out += fmt::format("&#{};", static_cast<std::uint32_t>(*c.code_point));
  else
    out += '?';
  return c.size;
}

// The upper half of Kamenický: Czech and Slovak letters, then the box drawing and symbols it
// shares with code page 437.
constexpr std::array<char32_t, 128> kamenicky_upper_half = {
    U'Č', U'ü', U'é', U'ď', U'ä', U'Ď', U'Ť', U'č', U'ě', U'Ě', U'Ĺ', U'Í', U'ľ', U'ĺ', U'Ä', U'Á',  //
    U'É', U'ž', U'Ž', U'ô', U'ö', U'Ó', U'ů', U'Ú', U'ý', U'Ö', U'Ü', U'Š', U'Ľ', U'Ý', U'Ř', U'ť',  //
    U'á', U'í', U'ó', U'ú', U'ň', U'Ň', U'Ů', U'Ô', U'š', U'ř', U'ŕ', U'Ŕ', U'¼', U'§', U'«', U'»',  //
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',  //
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',  //
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',  //
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',  //
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0',
};

std::optional<char> kamenicky_byte(char32_t c) {
  if (c < 0x80) return static_cast<char>(c);
  for (std::size_t i = 0; i < kamenicky_upper_half.size(); ++i)
    if (kamenicky_upper_half[i] == c) return static_cast<char>(0x80 + i);
  return std::nullopt;
}

}  // namespace

std::string to_cp1250(std::string_view utf8) {
  return utf8_to_cp1250().convert(utf8, [](std::string_view in, std::size_t at, std::string& out) {
    return replace_character(in, at, out, false);
  });
}

std::string to_cp1250_xml(std::string_view utf8) {
  return utf8_to_cp1250().convert(
      utf8, [](std::string_view in, std::size_t at, std::string& out) { return replace_character(in, at, out, true); });
}

bool undefined_in_cp1250(unsigned char byte) {
  return byte == 0x81 || byte == 0x83 || byte == 0x88 || byte == 0x90 || byte == 0x98;
}

std::string from_cp1250(std::string_view bytes) {
  return cp1250_to_utf8().convert(bytes, [](std::string_view, std::size_t, std::string& out) {
    out += '?';
    return std::size_t{1};
  });
}

std::string to_kamenicky(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    text::Decoded c = text::decode_at(utf8, i);
    std::optional<char> b = c.code_point ? kamenicky_byte(*c.code_point) : std::nullopt;
    out += b ? *b : '?';
    i += c.size;
  }
  return out;
}

std::string from_kamenicky(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char b : bytes) {
    auto u = static_cast<unsigned char>(b);
    text::append_utf8(out, u < 0x80 ? char32_t{u} : kamenicky_upper_half[u - 0x80]);
  }
  return out;
}

}  // namespace dilna::codepage
