/*
 * Walks a folder tree and records each program file with its version in goApp's oModuly.
 * check_moduls descends through the folders and passes each EXE to check_modul_add, which fills
 * one record and stores it under its relative path in capitals. Each addition runs as a step of
 * its own, so a file that fails does not end the walk.
 */
#include "application/module_inventory.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "application/app_paths.h"
#include "application/app_serw.h"
#include "base/error.h"
#include "base/text.h"
#include "host/context.h"
#include "io/file_version.h"
#include "io/paths.h"

namespace dilna {
namespace {

namespace fs = std::filesystem;

// The folder's entries as a listing shows them: hidden ones left out, in name order.
std::vector<fs::directory_entry> listing(const fs::path& folder) {
  std::vector<fs::directory_entry> entries;
  std::error_code ec;
  // A folder that cannot be opened sets `ec` and gives an empty list instead of an exception.
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (!text::starts_with(entry.path().filename().string(), ".")) entries.push_back(entry);
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
  return entries;
}

std::string joined(std::string_view folder, std::string_view name) {
  return folder.ends_with("\\") ? std::string(folder) + std::string(name)
                                : std::string(folder) + "\\" + std::string(name);
}

std::string part_padded(std::string_view part) {
  const std::size_t length = text::length(part);
  // Longer parts stay uncut, so the result can exceed four characters.
  return length >= 4 ? std::string(part) : std::string(4 - length, '0') + std::string(part);
}

}  // namespace

std::string strict_version_number(std::string_view version) {
  const std::size_t first = version.find('.');
  const std::size_t second = first == std::string_view::npos ? first : version.find('.', first + 1);
  const std::string_view major = version.substr(0, first);
  // "7.12.345" gives "0007.0012.0345". Without a second dot the length passed here is huge and
  // substr stops at the end, so "3.1" gives "0003.0001.0000". Dots after the second stay in the
  // last part.
  const std::string_view minor =
      first == std::string_view::npos ? std::string_view{} : version.substr(first + 1, second - first - 1);
  const std::string_view rest = second == std::string_view::npos ? std::string_view{} : version.substr(second + 1);
  return part_padded(major) + "." + part_padded(minor) + "." + part_padded(rest);
}

void check_moduls(app_serw& app, Context& context, std::string_view folder) {
  for (const fs::directory_entry& entry : listing(real_path(context, folder))) {
    const std::string name = entry.path().filename().string();
    // The path stays relative through the recursion, because it becomes the key in oModuly;
    // real_path is applied only to reach the disk.
    const std::string path = joined(folder, name);
    std::error_code ec;
    // A link to a folder is not followed, so that a loop of links cannot trap the inventory.
    if (entry.is_directory(ec) && !entry.is_symlink(ec)) {
      check_moduls(app, context, path);
    } else if (entry.is_regular_file(ec) && text::upper(io::file_extension(name)) == "EXE") {
      app.step(context, "check_modul_add", [&] { check_modul_add(app, context, path); });
    }
  }
}

void check_modul_add(app_serw& app, Context& context, std::string_view path) {
  ModuleRecord record;
  record.cRelativeFile = text::upper(path);
  record.cName = io::file_name(record.cRelativeFile);
  record.cRelativePath = io::folder_of(record.cRelativeFile);
  const fs::path file = real_path(context, record.cRelativeFile);
  // A file that is gone by now is still listed, with both version fields empty.
  if (fs::exists(file)) record.cVersion = io::file_version(file.string());
  if (!record.cVersion.empty()) record.cStrictVersion = strict_version_number(record.cVersion);
  // The key is in capitals, so paths that differ only in case count as the same module. The
  // failure comes before the insertion and leaves the first record untouched.
  if (app.oModuly.contains(record.cRelativeFile))
    fail(error_number::general, "the module " + record.cRelativeFile + " is listed already");
  app.oModuly.emplace(record.cRelativeFile, std::move(record));
}

}  // namespace dilna
