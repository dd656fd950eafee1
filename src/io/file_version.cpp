#include "io/file_version.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string_view>

namespace dilna::io {
namespace {

// The key as the resource stores it: UTF-16 little endian with its terminating zero.
std::string utf16_key(std::string_view key) {
  std::string bytes;
  for (char c : key) bytes += {c, '\0'};
  return bytes + std::string(2, '\0');
}

std::uint16_t word_at(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

// A String entry of the StringFileInfo block: its length, the length of its value in
// characters, its type, the key, padding to four bytes, then the value. Only ASCII versions
// are read; a character beyond that ends the text.
std::string value_of_entry(std::string_view bytes, std::size_t key_at, std::size_t key_size) {
  if (key_at < 6) return {};
  const std::size_t entry = key_at - 6;
  const std::size_t characters = word_at(bytes, entry + 2);
  const std::size_t value_at = entry + ((6 + key_size + 3) / 4) * 4;
  std::string value;
  for (std::size_t i = 0; i < characters && value_at + 2 * i + 1 < bytes.size(); ++i) {
    const std::uint16_t c = word_at(bytes, value_at + 2 * i);
    if (c == 0 || c > 0x7f) break;
    value += static_cast<char>(c);
  }
  return value;
}

}  // namespace

std::string file_version(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  return file_version_in(bytes);
}

std::string file_version_in(std::string_view bytes) {
  const std::string key = utf16_key("FileVersion");
  for (std::size_t at = bytes.find(key); at != std::string::npos; at = bytes.find(key, at + 1)) {
    std::string value = value_of_entry(bytes, at, key.size());
    if (!value.empty()) return value;
  }
  return {};
}

}  // namespace dilna::io
