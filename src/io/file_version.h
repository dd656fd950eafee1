#pragma once
// The file version text of a program file's version resource.
#include <string>
#include <string_view>

namespace dilna::io {

// The "FileVersion" string of the version resource of the executable at `path`; empty when
// the file has none or cannot be read.
std::string file_version(const std::string& path);
// The same for the bytes of such a file: ASCII only, no NUL.
std::string file_version_in(std::string_view bytes);

}  // namespace dilna::io
