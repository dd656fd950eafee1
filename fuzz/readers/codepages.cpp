// The code-page conversions of files and wires. Each byte of Windows-1250 or Kamenický comes
// back as itself (the five bytes Windows-1250 leaves undefined as "?"); a UTF-8 text keeps
// its number of characters; the XML form loses nothing; UTF-8 out is always valid.
#include <string>
#include <string_view>

#include "base/codepage.h"
#include "base/text.h"
#include "fuzz/readers.h"

namespace {

bool undefined_in_cp1250(unsigned char byte) {
  return byte == 0x81 || byte == 0x83 || byte == 0x88 || byte == 0x90 || byte == 0x98;
}

// The text with its character references "&#N;" read back.
std::string unreferenced(std::string_view text) {
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find(';', at);
    if (text.substr(at, 2) == "&#" && end != std::string_view::npos) {
      dilna::text::append_utf8(out, static_cast<char32_t>(std::stoul(std::string(text.substr(at + 2, end - at - 2)))));
      at = end + 1;
    } else {
      out += text[at++];
    }
  }
  return out;
}

}  // namespace

void dilna::fuzz::codepages(std::string_view input) {
  using namespace dilna;
  const std::string from_windows = codepage::from_cp1250(input);
  expect(text::valid_utf8(from_windows));
  std::string windows(input);
  for (char& c : windows)
    if (undefined_in_cp1250(static_cast<unsigned char>(c))) c = '?';
  expect(codepage::to_cp1250(from_windows) == windows);

  const std::string from_dos = codepage::from_kamenicky(input);
  expect(text::valid_utf8(from_dos) && codepage::to_kamenicky(from_dos) == input);

  const std::string to_windows = codepage::to_cp1250(input);
  expect(to_windows.size() <= input.size());
  if (!text::valid_utf8(input)) return;
  expect(text::length(codepage::from_cp1250(to_windows)) == text::length(input));
  expect(text::length(codepage::from_kamenicky(codepage::to_kamenicky(input))) == text::length(input));
  if (input.find('&') == std::string_view::npos)
    expect(unreferenced(codepage::from_cp1250(codepage::to_cp1250_xml(input))) == input);
}
