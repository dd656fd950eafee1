#include "io/paths.h"

#include <optional>
#include <utility>
#include <vector>

#include "base/error.h"
#include "io/folder_listings.h"

namespace dilna::io {

namespace {

bool is_separator(char c) { return c == '/' || c == '\\'; }

bool has_drive(std::string_view path) {
  return path.size() >= 2 && path[1] == ':' &&
         ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

std::vector<std::string_view> components(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || is_separator(path[i])) {
      if (i > start) parts.push_back(path.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

std::string without_trailing_separators(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// The parent of a real path, never above `floor`.
std::string parent_within(const std::string& path, const std::string& floor) {
  if (path.size() <= floor.size()) return path;
  std::size_t slash = path.find_last_of('/');
  std::string parent = slash == 0 ? "/" : path.substr(0, slash);
  return parent.size() < floor.size() ? floor : parent;
}

}  // namespace

std::string real_path(std::string_view suite_path, const PathRoots& roots) {
  return real_folder(suite_path, roots).path;
}

RealFolder real_folder(std::string_view suite_path, const PathRoots& roots) {
  // The file calls would end the path at a NUL byte, so "x.txt\0.xml" would open "x.txt" and a
  // ".." before it would climb where the walk never looked.
  if (suite_path.find('\0') != std::string_view::npos)
    fail(error_number::general, "A path holds a NUL byte: " + std::string(suite_path.substr(0, suite_path.find('\0'))));
  FolderWalk walk;
  std::string current;
  std::string floor = "/";
  if (has_drive(suite_path)) {
    // A drive letter keeps ".." from leaving the drive, as on the suite's own machines.
    char letter = static_cast<char>(suite_path[0] | 0x20);
    std::string drives = without_trailing_separators(roots.drives);
    if (drives.empty()) fail(error_number::general, "No folder for drive paths: " + std::string(suite_path));
    current = joined(drives, walk.entry_named(drives, std::string(1, letter)).value_or(std::string(1, letter)));
    floor = current;
    suite_path.remove_prefix(2);
  } else if (!suite_path.empty() && is_separator(suite_path[0])) {
    current = "/";
  } else {
    // Never the working directory: a relative path without a base folder is a caller's fault.
    current = without_trailing_separators(roots.base);
    if (current.empty())
      fail(error_number::general, "No base folder for the relative path: " + std::string(suite_path));
  }

  bool on_disk = true;  // below a missing folder nothing more can be found
  for (std::string_view part : components(suite_path)) {
    if (part == ".") continue;
    if (part == "..") {
      current = parent_within(current, floor);
      on_disk = entry_exists(current);
      continue;
    }
    std::optional<std::string> name = on_disk ? walk.entry_named(current, part) : std::nullopt;
    on_disk = name.has_value();
    append_component(current, name ? std::string_view(*name) : part);
  }
  return {std::move(current), on_disk};
}

std::string real_path_below(const RealFolder& folder, std::string_view name) {
  std::string path = folder.path;
  std::optional<std::string> found = folder.on_disk ? FolderWalk().entry_named(path, name) : std::nullopt;
  return append_component(path, found ? std::string_view(*found) : name);
}

namespace {

// Where the file name begins: after the last separator or a drive's colon.
std::size_t name_start(std::string_view path) {
  std::size_t start = has_drive(path) ? 2 : 0;
  for (std::size_t i = start; i < path.size(); ++i)
    if (is_separator(path[i])) start = i + 1;
  return start;
}

// Position of the extension's dot within a file name; a leading dot starts no extension.
std::optional<std::size_t> extension_dot(std::string_view name) {
  std::size_t dot = name.find_last_of('.');
  if (dot == std::string_view::npos || dot == 0) return std::nullopt;
  return dot;
}

}  // namespace

std::string file_name(std::string_view path) { return std::string(path.substr(name_start(path))); }

std::string file_stem(std::string_view path) {
  std::string name = file_name(path);
  std::optional<std::size_t> dot = extension_dot(name);
  return dot ? name.substr(0, *dot) : name;
}

std::string file_extension(std::string_view path) {
  std::string name = file_name(path);
  std::optional<std::size_t> dot = extension_dot(name);
  return dot ? name.substr(*dot + 1) : std::string();
}

std::string folder_of(std::string_view path) { return std::string(path.substr(0, name_start(path))); }

std::string with_separator(std::string_view folder) {
  if (folder.empty() || folder.back() == '\\' || folder.back() == '/') return std::string(folder);
  return std::string(folder) + "\\";
}

std::string with_extension(std::string_view path, std::string_view extension) {
  std::string stemmed = folder_of(path) + file_stem(path);
  return extension.empty() ? stemmed : stemmed + "." + std::string(extension);
}

std::string joined(std::string_view folder, std::string_view name) {
  std::string path(folder);
  append_component(path, name);
  return path;
}

std::string& append_component(std::string& folder, std::string_view name) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  folder.append(name);
  return folder;
}

}  // namespace dilna::io
