// A suite path from outside (a settings file, a host's property) turned into a real one: a
// drive path never leaves its drive's folder, and no result holds a NUL byte.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/error.h"
#include "fuzz/readers.h"
#include "io/paths.h"

namespace {

// One folder for the whole run, with a drive folder and a program folder below it; it goes
// when the run ends, so that runs leave nothing in the temporary folder.
struct RunFolder {
  std::string path;
  dilna::io::PathRoots roots;

  RunFolder() {
    path = (std::filesystem::temp_directory_path() / "dilna-fuzz-paths-XXXXXX").string();
    if (mkdtemp(path.data()) == nullptr) std::abort();
    std::filesystem::create_directories(path + "/drives/c/Nuvel");
    std::filesystem::create_directories(path + "/prog");
    roots = dilna::io::PathRoots{path + "/drives", path + "/prog"};
  }
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;
  ~RunFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

const dilna::io::PathRoots& roots() {
  static const RunFolder folder;
  return folder.roots;
}

bool has_drive(std::string_view path) {
  return path.size() >= 2 && path[1] == ':' && ((path[0] | 0x20) >= 'a' && (path[0] | 0x20) <= 'z');
}

}  // namespace

void dilna::fuzz::suite_path(std::string_view input) {
  using namespace dilna;
  std::string real;
  try {
    real = io::real_path(input, roots());
  } catch (const Error&) {
    return;
  }
  expect(real.find('\0') == std::string::npos);
  if (has_drive(input)) {
    const std::string drive = roots().drives + "/" + static_cast<char>(input[0] | 0x20);
    expect(real.compare(0, drive.size(), drive) == 0 && (real.size() == drive.size() || real[drive.size()] == '/'));
  }
}
