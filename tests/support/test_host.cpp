#include "support/test_host.h"

#include <unistd.h>

#include <atomic>
#include <string>

#include "programs/entry_programs.h"

namespace dilna::testing {

TempFolder::TempFolder() {
  static std::atomic<int> counter{0};
  path_ = std::filesystem::temp_directory_path() /
          ("dilna-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

TestHost::TestHost() {
  tc.program_folder = folder.path() / "MekoraW";
  std::filesystem::create_directories(tc.program_folder);
  tc.server_clock = &clock;
  tc.dwkdate = Date::ymd(2024, 3, 15);
  register_module(registry);
  context.classes = &registry;
}

}  // namespace dilna::testing
