#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include "devhost/clocks.h"
#include "devhost/host_session.h"
#include "support/sample_installation.h"

namespace dilna {
namespace {

namespace fs = std::filesystem;

// Every text key that a source names as a literal: the module's lettered groups, the host's
// numeric keys of four to eight digits beginning with 10, the general texts of five digits
// beginning with 000, and any literal that a text is asked for by.
std::set<std::string> keys_named_in_sources() {
  const char* source = std::getenv("DILNA_SOURCE_DIR");
  const fs::path root = source ? source : ".";
  static const std::regex key(
      R"re((?:\bPS\(\s*)?"((?:NUV|QOR|ELI|ZIR|KIA)[0-9]+|10[0-9]{4,6}|000[0-9]{2})"|\bPS\(\s*"([^"]+)")re");
  std::set<std::string> keys;
  for (const char* folder : {"src", "devhost", "examples"}) {
    if (!fs::is_directory(root / folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      const std::string extension = entry.path().extension().string();
      if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
      std::ifstream in(entry.path());
      const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      for (std::sregex_iterator it(text.begin(), text.end(), key), end; it != end; ++it)
        keys.insert((*it)[1].matched ? (*it)[1].str() : (*it)[2].str());
    }
  }
  return keys;
}

class StoredTexts : public ::testing::Test, protected testing::SampleInstallation {
 protected:
  devhost::HostSession station{layout.root, std::make_unique<devhost::FakeClock>(DateTime(Date::ymd(2024, 3, 18), 0)),
                               devhost::discarded_output()};
  const Texts& texts() { return station.context().goLn; }
};

// The texts are read back from the installation's table, as a station reads them.
TEST_F(StoredTexts, EveryKeyThatTheSourcesNameHasAText) {
  const std::set<std::string> keys = keys_named_in_sources();
  ASSERT_GT(keys.size(), 300u) << "the sources were not found";
  for (const std::string& key : keys) EXPECT_NE(texts().PS(key), key) << key << " has no text";
}

// A text that a number, a name or a date follows keeps the blank that ends it.
TEST_F(StoredTexts, TheBlankThatEndsATextSurvivesTheStore) {
  EXPECT_EQ(texts().PS("102261") + "SC-DILY" + texts().PS("102262") + "2", "Položka SC-DILY na řádku 2");
  EXPECT_EQ(texts().PS("1022262") + "FV2400001" + texts().PS("102921") + "18.03.2024",
            "Odpočet zálohy FV2400001 ze dne 18.03.2024");
  EXPECT_EQ(texts().PS("QOR111"), "Sklad ");
  EXPECT_EQ(texts().PS("NUV1"), "Není zadán doklad.");
}

}  // namespace
}  // namespace dilna
