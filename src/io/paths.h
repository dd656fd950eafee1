#pragma once
// The suite's paths are Windows paths: backslashes, any letter case, a drive letter or a path
// relative to some folder. real_path is the one place that turns them into paths of this machine;
// nothing else looks at separators, and nothing depends on the process's working directory.
#include <string>
#include <string_view>

namespace dilna::io {

struct PathRoots {
  // Where "C:\..." lands: below `drives`, in a folder named by the small drive letter
  // ("C:\Data\x.txt" is <drives>/c/Data/x.txt).
  std::string drives;
  // The folder that relative paths resolve against, for example the host's program folder.
  std::string base;
};

// The real path of a suite path. Backslashes and slashes both separate; "." and ".." are
// resolved by name and never climb above a drive or the root. A path that begins with a
// separator is absolute on this machine and taken as it stands. Each component is matched
// case-blind against what exists on disk, the exact name first; components that do not exist
// keep the spelling given. The result has no trailing separator. A path that holds a NUL byte
// is refused with Error.
std::string real_path(std::string_view suite_path, const PathRoots& roots);

// A real folder as real_path gives it, with whether its walk found it on disk.
struct RealFolder {
  std::string path;
  bool on_disk = false;
};
RealFolder real_folder(std::string_view suite_path, const PathRoots& roots);
// The real path of one plain name (no separator, NUL, "." or "..") below a folder, as real_path
// resolves the folder's suite path with the name appended: matched case-blind when the folder is
// on disk, kept as spelled below a folder that is not. So the tables of one folder walk the
// folder's path once.
std::string real_path_below(const RealFolder& folder, std::string_view name);

// Parts of a file name, read from either kind of path.
std::string file_name(std::string_view path);       // "C:\a\Faktura.XML" -> "Faktura.XML"
std::string file_stem(std::string_view path);       // "Faktura"
std::string file_extension(std::string_view path);  // "XML": without the dot, empty when none
std::string folder_of(std::string_view path);       // "C:\a\", with its trailing separator; empty when none
// A suite folder ending in a separator, so that a name can follow it: a backslash is added
// unless it already ends in either separator. An empty folder stays empty (no folder given).
std::string with_separator(std::string_view folder);
// The path with its extension replaced (or added); `extension` is given without the dot.
std::string with_extension(std::string_view path, std::string_view extension);
// A real folder and a name below it, joined by one "/".
std::string joined(std::string_view folder, std::string_view name);
// The same in place: `name` appended to the real folder `folder`, which is returned.
std::string& append_component(std::string& folder, std::string_view name);

}  // namespace dilna::io
