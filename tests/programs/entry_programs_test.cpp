#include "programs/entry_programs.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "support/test_host.h"

namespace dilna {
namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

class Launcher : public ::testing::Test {
 protected:
  testing::TestHost host;
  fs::path source = host.folder.path() / "400" / "inc_Import_400_launcher.exx";
  fs::path target = host.tc.program_folder / "import_400_launcher.exe";
};

TEST(MainProgram, RefusesAStandAloneStartWithABoxThatClosesItself) {
  testing::TestHost host;
  host.registry.run("dilna", host.context, Value());
  ASSERT_EQ(host.ui.boxes().size(), 1u);
  const MessageBox& box = host.ui.boxes()[0];
  EXPECT_EQ(box.text, "Program není možno spustit samostatně");
  EXPECT_EQ(box.style, 16);
  EXPECT_EQ(box.title, "Konec");
  EXPECT_EQ(box.timeout, std::chrono::milliseconds(3000));
}

TEST_F(Launcher, ProbeCopiesNothingAndAnswersFalse) {
  write(source, "MZ launcher");
  EXPECT_FALSE(host.registry.run("import_400_launcher_save", host.context, Value("TEST")));
  EXPECT_FALSE(fs::exists(target));
}

TEST_F(Launcher, EveryOtherArgumentCopiesTheSource) {
  write(source, std::string("MZ\0\x90\xff launcher", 13));
  for (const Value& mode : {Value(), Value(""), Value(Int{5}), Value("test")}) {
    SCOPED_TRACE(::testing::Message() << "mode kind " << mode.storage().index());
    fs::remove(target);
    EXPECT_TRUE(import_400_launcher_save(host.context, mode));
    EXPECT_EQ(contents(target), contents(source));
  }
}

TEST_F(Launcher, SecondRunReplacesTheFirstCopyByteForByte) {
  write(source, "first version, a longer one");
  import_400_launcher_save(host.context, Value());
  write(source, "second");
  EXPECT_TRUE(import_400_launcher_save(host.context, Value()));
  EXPECT_EQ(contents(target), "second");
}

TEST_F(Launcher, MissingSourceTouchesNothingAndRecordsNothing) {
  write(target, "old");
  EXPECT_TRUE(import_400_launcher_save(host.context, Value()));
  EXPECT_EQ(contents(target), "old");
  EXPECT_TRUE(host.errors.entries().empty());
}

TEST_F(Launcher, FailedCopyIsRecordedWithoutDialogAndStillAnswersTrue) {
  write(source, "launcher");
  fs::create_directories(target);  // a folder in the way: the file cannot be written
  for (bool before : {false, true}) {
    host.errors.lPreskocDialog = before;
    EXPECT_TRUE(import_400_launcher_save(host.context, Value()));
    EXPECT_EQ(host.errors.lPreskocDialog, before);
  }
  const auto entries = host.errors.entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].object, "");
  EXPECT_FALSE(entries[0].dialog);
  EXPECT_NE(entries[0].number, 0);
  EXPECT_GT(entries[0].line, 0);
  EXPECT_EQ(entries[0].session, 1);
  EXPECT_TRUE(host.ui.boxes().empty());
}

TEST(Registry, NamesAreFoundWithoutRegardToCase) {
  testing::TestHost host;
  EXPECT_TRUE(host.registry.has_program("IMPORT_400_Launcher_Save"));
  EXPECT_FALSE(host.registry.has_program("import_400_launcher"));
  EXPECT_THROW(host.registry.run("nic", host.context, Value()), Error);
  EXPECT_EQ(host.registry.create("nic", host.context), nullptr);
}

}  // namespace
}  // namespace dilna
