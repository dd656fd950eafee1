/*
 * Exercises the file and folder calls against a real temporary folder, reading results back
 * through the same interface. Failures are checked through error_of, which turns a raised Error
 * into its number and also requires the message to name the path. names_in lists a folder after a
 * write, so that leftovers beside the target show up. Each test makes its own TempFolder and
 * shares nothing with the others.
 */
#include "io/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

#include "base/error.h"
#include "support/temp_folder.h"

namespace dilna::io {
namespace {

// The error number a call raises, or 0 when it raises none; the message must name the path.
template <class Call>
int error_of(Call call, const std::string& path) {
  try {
    call();
  } catch (const Error& e) {
    // A message without the path fails the test but does not stop it: the number still goes back
    // to the caller. An exception of another type is not caught here and ends the test.
    EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    return e.number();
  }
  return 0;
}

std::vector<std::string> names_in(const std::string& folder) {
  std::vector<std::string> names;
  for (const FolderEntry& entry : list_folder(folder)) names.push_back(entry.name);
  return names;
}

TEST(Files, WriteReplacesTheWholeFileAndLeavesNothingElse) {
  test::TempFolder disk;
  const std::string path = disk / "Faktura.xml";
  // The length is given because the text starts with a NUL: built from the bare literal, the
  // string would be empty.
  const std::string bytes("\x00\x01\x9E\r\nend", 7);
  write_file(path, bytes);
  EXPECT_EQ(read_file(path), bytes);
  write_file(path, "shorter");
  EXPECT_EQ(read_file(path), "shorter");
  // Empty content leaves an empty file in place, not a missing one.
  write_file(path, "");
  EXPECT_EQ(read_file(path), "");
  EXPECT_EQ(names_in(disk.path()), std::vector<std::string>{"Faktura.xml"});
}

TEST(Files, FailedWriteKeepsTheOldFile) {
  test::TempFolder disk;
  // A folder cannot be replaced by a file: the rename fails after the bytes were written.
  const std::string folder = disk.make_folder("Archiv");
  disk.write("Archiv/keep.txt", "kept");
  EXPECT_NE(error_of([&] { write_file(folder, "new"); }, folder), 0);
  EXPECT_EQ(read_file(disk / "Archiv/keep.txt"), "kept");
  // The bytes had been written somewhere before the rename failed; the listing shows that they
  // were cleared away too.
  EXPECT_EQ(names_in(disk.path()), std::vector<std::string>{"Archiv"});

  const std::string missing = disk / "Nowhere/x.txt";
  EXPECT_EQ(error_of([&] { write_file(missing, "x"); }, missing), error_number::file_missing);
  // A write does not create the folders above its target; make_folders is the call for that.
  EXPECT_FALSE(exists(disk / "Nowhere"));
}

TEST(Files, RefusalsCarryTheirNumbers) {
  test::TempFolder disk;
  const std::string missing = disk / "missing.txt";
  EXPECT_EQ(error_of([&] { read_file(missing); }, missing), error_number::file_missing);
  // For copy and move the message has to name the source, the path that is missing, and not just
  // the target.
  EXPECT_EQ(error_of([&] { copy_file(missing, disk / "copy.txt"); }, missing), error_number::file_missing);
  EXPECT_EQ(error_of([&] { move_file(missing, disk / "moved.txt"); }, missing), error_number::file_missing);
  EXPECT_EQ(error_of([&] { list_folder(missing); }, missing), error_number::file_missing);
  if (::geteuid() != 0) {  // permissions do not bind the superuser
    // Mode 0500 lets the owner list and enter the folder but not create entries in it. The path
    // looked for in the message is the folder's, which is also the start of the file's path.
    const std::string locked = disk.make_folder("locked");
    ::chmod(locked.c_str(), 0500);
    EXPECT_EQ(error_of([&] { write_file(locked + "/x.txt", "x"); }, locked), error_number::file_access);
  }
}

TEST(Files, AppendsWholeLines) {
  test::TempFolder disk;
  const std::string log = disk / "err_102_202403.txt";
  append_line(log, "VYF;I;STORNO");
  // The third argument replaces the default line ending "\n" for this one line; neither call adds
  // anything else between the lines.
  append_line(log, "POK;I;ZRUSENI", "\r\n");
  EXPECT_EQ(read_file(log), "VYF;I;STORNO\nPOK;I;ZRUSENI\r\n");
}

TEST(Files, CopiesMovesAndDeletes) {
  test::TempFolder disk;
  const std::string control_file = disk.write("Davka.txt", "DAVKA_OD=01.03.2024");
  const std::string copy = disk / "copy.txt";
  // The old target has 26 bytes and the source 19, so a copy that did not truncate would leave "
  // longer" at the end.
  disk.write("copy.txt", "old content that is longer");
  copy_file(control_file, copy);
  EXPECT_EQ(read_file(copy), "DAVKA_OD=01.03.2024");

  const std::string archived = disk.make_folder("archiv") + "/20240317_0805.txt";
  move_file(control_file, archived);
  EXPECT_FALSE(exists(control_file));
  EXPECT_EQ(read_file(archived), "DAVKA_OD=01.03.2024");

  EXPECT_TRUE(delete_file(copy));
  // Deleting what is already gone is answered with false, not with an error.
  EXPECT_FALSE(delete_file(copy));
  EXPECT_FALSE(exists(copy));
}

TEST(Files, MakesAndListsFolders) {
  test::TempFolder disk;
  const std::string deep = disk / "102/files/export";
  make_folders(deep);
  make_folders(deep);  // again: nothing to do
  EXPECT_TRUE(is_folder(deep));
  EXPECT_TRUE(exists(deep));
  disk.write("102/b.txt", "12345");
  // The target is relative to the link's own folder, so this link leads back to "102". A walk that
  // descended on is_folder alone would go round in it, which is why is_link is reported beside it.
  ASSERT_EQ(::symlink(".", (disk / "102/loop_parent").c_str()), 0);
  ASSERT_EQ(::symlink("self", (disk / "102/self").c_str()), 0);  // a link to itself
  ASSERT_EQ(::symlink("gone", (disk / "102/dangling").c_str()), 0);
  const std::int64_t now = std::time(nullptr);

  std::vector<FolderEntry> entries = list_folder(disk / "102");
  // The five entries are checked by index, so the listing has to be sorted by name; the system
  // itself promises no order. "export" is absent because only the folder's direct entries count.
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(entries[0].name, "b.txt");
  EXPECT_EQ(entries[0].size, 5u);
  EXPECT_FALSE(entries[0].is_folder);
  EXPECT_NEAR(static_cast<double>(entries[0].modified_unix), static_cast<double>(now), 60.0);
  EXPECT_EQ(entries[1].name, "dangling");
  EXPECT_TRUE(entries[1].is_link);
  EXPECT_EQ(entries[2].name, "files");
  EXPECT_TRUE(entries[2].is_folder);
  EXPECT_FALSE(entries[2].is_link);
  EXPECT_EQ(entries[3].name, "loop_parent");
  EXPECT_TRUE(entries[3].is_folder);
  EXPECT_TRUE(entries[3].is_link);
  EXPECT_EQ(entries[4].name, "self");
  EXPECT_TRUE(entries[4].is_link);
  EXPECT_FALSE(entries[4].is_folder);
  EXPECT_FALSE(is_folder(disk / "102/b.txt"));
  // exists answers for the link itself, even though its target is not there.
  EXPECT_TRUE(exists(disk / "102/dangling"));
}

}  // namespace
}  // namespace dilna::io
