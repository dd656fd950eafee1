#pragma once
// ZIP packages through libzip, whose headers stay in zip.cpp.
#include <string>
#include <vector>

namespace dilna::io {

struct ZipEntry {
  std::string name;         // the name inside the package
  std::string source_path;  // the real path of the file packed under it
};

// Packs the files into a new package at `target`, replacing an older one whole or leaving it
// as it was: the package is written beside it and renamed over it. Any failure raises Error.
void write_zip(const std::string& target, const std::vector<ZipEntry>& entries);

}  // namespace dilna::io
