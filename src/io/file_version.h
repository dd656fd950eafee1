#pragma once
// The file version text of a program file's version resource.
#include <string>

namespace dilna::io {

// The "FileVersion" string of the version resource of the executable at `path`; empty when
// the file has none or cannot be read.
std::string file_version(const std::string& path);

}  // namespace dilna::io
