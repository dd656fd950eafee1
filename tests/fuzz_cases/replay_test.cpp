// Every kept fuzz case, replayed through the reader that found it or that it seeds. The
// sanitizer build turns a fault that comes back into a failure here; CI does not fuzz.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "fuzz/readers.h"

namespace dilna::testing {
namespace {

namespace fs = std::filesystem;

fs::path cases_folder() { return DILNA_FUZZ_CASES; }

std::string bytes_of(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<fs::path> cases_of(std::string_view reader) {
  std::vector<fs::path> files;
  const fs::path folder = cases_folder() / reader;
  if (!fs::is_directory(folder)) return files;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

class Replay : public ::testing::TestWithParam<fuzz::Reader> {};

TEST_P(Replay, EveryKeptCaseReadsWithoutFault) {
  const fuzz::Reader reader = GetParam();
  const std::vector<fs::path> files = cases_of(reader.name);
  // A reader without cases would replay nothing and pass unseen.
  ASSERT_FALSE(files.empty()) << "no cases in " << (cases_folder() / reader.name);
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    EXPECT_NO_THROW(reader.read(bytes_of(file)));
  }
}

INSTANTIATE_TEST_SUITE_P(Readers, Replay, ::testing::ValuesIn(fuzz::readers),
                         [](const ::testing::TestParamInfo<fuzz::Reader>& info) {
                           return std::string(info.param.name);
                         });

TEST(ReplayCases, EveryCaseFolderBelongsToAReader) {
  std::set<std::string> names;
  for (const fuzz::Reader& reader : fuzz::readers) names.insert(std::string(reader.name));
  for (const fs::directory_entry& entry : fs::directory_iterator(cases_folder()))
    EXPECT_TRUE(names.count(entry.path().filename().string())) << entry.path();
}

}  // namespace
}  // namespace dilna::testing
