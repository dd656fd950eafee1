#pragma once
// The inventory of the suite's program files below a folder, with their versions: what the
// host reads to know which sibling modules are installed and how new they are.
#include <map>
#include <string>
#include <string_view>

namespace dilna {

struct Context;
class app_serw;

struct ModuleRecord {
  std::string cName;           // file name with extension, upper case
  std::string cRelativePath;   // its folder, with a trailing backslash
  std::string cRelativeFile;   // the whole path in upper case, from the folder inventoried; the key
  std::string cVersion;        // the version resource's file version, or empty
  std::string cStrictVersion;  // cVersion in fixed width, or empty
};

// oModuly: the host gives it and an inventory adds to it.
using ModuleInventory = std::map<std::string, ModuleRecord, std::less<>>;

// "40.0.2" as "0040.0000.0002": each of the three parts padded to four digits, so that two
// versions compare as their texts do.
std::string strict_version_number(std::string_view version);

// Adds every executable below the suite folder, sub-folders included; links are not followed.
void check_moduls(app_serw& app, Context& context, std::string_view folder);
// Adds one program file; a path already listed is an error.
void check_modul_add(app_serw& app, Context& context, std::string_view path);

}  // namespace dilna
