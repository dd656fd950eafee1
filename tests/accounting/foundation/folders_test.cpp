// A suite folder's tables resolve exactly as their whole suite paths do, whatever the letter case
// on disk, a missing folder, a folder that runs into the name or no folder at all.
#include <gtest/gtest.h>

#include <filesystem>

#include "accounting/foundation/folders.h"
#include "support/test_host.h"

namespace dilna::testing {
namespace {

TEST(SuiteFolderTest, ResolvesEachNameAsItsWholeSuitePath) {
  TestHost host;
  const std::filesystem::path drives = host.folder.path() / "drives";
  host.tc.drives_folder = drives;
  std::filesystem::create_directories(drives / "c" / "Data" / "NUVELW" / "Nuvel");
  std::filesystem::create_directories(drives / "c" / "Data" / "NUVELW" / "Nuvel" / "FA_HLAV");
  std::filesystem::create_directories(host.tc.program_folder / "Free");

  struct Case {
    std::string folder;
    std::string name;
    std::filesystem::path expected;
  };
  const Case cases[] = {
      // each folder in its own case on disk, and a name that exists in another case
      {"C:\\data\\nuvelw\\nuvel\\", "fa_hlav", drives / "c/Data/NUVELW/Nuvel/FA_HLAV"},
      {"c:/DATA/nuvelw/NUVEL/", "fi_radky", drives / "c/Data/NUVELW/Nuvel/fi_radky"},
      // below a missing folder every name keeps its spelling
      {"C:\\data\\chybi\\", "fa_hlav", drives / "c/Data/chybi/fa_hlav"},
      // a relative folder lies below the program folder
      {"free\\", "fi_zaloh", host.tc.program_folder / "Free/fi_zaloh"},
      // a folder without its separator runs into the name; no folder leaves the name relative
      {"C:\\data\\nuvelw\\nuvel", "fa_hlav", drives / "c/Data/NUVELW/nuvelfa_hlav"},
      {"", "fa_hlav", host.tc.program_folder / "fa_hlav"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    SuiteFolder folder(host.context, c.folder);
    EXPECT_EQ(folder.path_of(c.name), c.expected.string());
    EXPECT_EQ(folder.path_of(c.name), real_suite_path(host.context, c.folder + c.name));  // the folder kept
  }
}

}  // namespace
}  // namespace dilna::testing
