#pragma once
// Digests and Base64 through OpenSSL, whose headers stay in digest.cpp.
#include <string>
#include <string_view>

namespace dilna::io {

// The SHA-256 digest of a file's bytes: 32 bytes. A file that cannot be read raises Error.
std::string sha256_of_file(const std::string& path);
std::string sha256(std::string_view bytes);
// Base64 in one line, padded with "=".
std::string base64(std::string_view bytes);

}  // namespace dilna::io
