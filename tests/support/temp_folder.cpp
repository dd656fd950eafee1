/*
 * Makes a uniquely named folder under the system's temporary directory, creates files and folders
 * below it, and removes the whole tree on destruction.
 */
#include "support/temp_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace dilna::test {

namespace fs = std::filesystem;

TempFolder::TempFolder() {
  // mkdtemp replaces the X's in place, so it needs a writable string.
  std::string pattern = (fs::temp_directory_path() / "dilna-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  // An exception leaving a destructor would end the program, so cleanup errors are dropped.
  std::error_code ignored;
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  // Tests may leave read-only folders behind; open them again so that removal succeeds.
  for (auto it = fs::recursive_directory_iterator(path_, ignored); it != fs::recursive_directory_iterator();
       it.increment(ignored)) {
    // is_directory follows links; skipping them leaves the permissions of a link's target alone.
    if (it->is_directory(ignored) && !it->is_symlink(ignored))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  }
  fs::remove_all(path_, ignored);
}

std::string TempFolder::operator/(std::string_view relative) const {
  // Joined as text, a name with a leading slash still lands under the folder; the path operator
  // would drop the folder instead.
  return path_.string() + "/" + std::string(relative);
}

std::string TempFolder::write(std::string_view relative, std::string_view bytes) const {
  fs::path file = *this / relative;
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
  return file.string();
}

std::string TempFolder::make_folder(std::string_view relative) const {
  fs::path folder = *this / relative;
  fs::create_directories(folder);
  return folder.string();
}

}  // namespace dilna::test
