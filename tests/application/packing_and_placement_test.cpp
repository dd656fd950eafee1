/*
 * Checks four separate helpers: packing folders into a zip with its progress display, placing a
 * form at the mouse pointer, waiting for a drive, and closing tables and databases by name. The
 * packing test works on real folders and reads the archive back with unzip, while the drive test
 * uses folders as drives and answers queued for the message boxes. The tests share no state with
 * one another beyond what SampleCompany sets up for each.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "application/drive_check.h"
#include "application/folder_backup.h"
#include "application/form_placement.h"
#include "application/host_session.h"
#include "application/table_utilities.h"
#include "io/files.h"
#include "sample_company.h"

namespace dilna::testing {
namespace {

// Runs a shell command and returns what it prints. Output is read in pieces of up to 255
// characters and joined, so long lines stay whole. A pipe that does not open gives an empty
// string.
std::string output_of(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
  pclose(pipe);
  return out;
}

TEST_F(SampleCompany, FoldersArePackedWithTheirSubfoldersUpToTheFirstEmptyName) {
  const auto program = host.tc.program_folder;
  std::filesystem::create_directories(program / "zaloha/a/sub");
  std::filesystem::create_directories(program / "zaloha/b");
  // Exists and holds a file, so its absence from the archive can only come from the empty name
  // standing before it in the list.
  std::filesystem::create_directories(program / "zaloha/c");
  io::write_file((program / "zaloha/a/one.txt").string(), "12345678");
  io::write_file((program / "zaloha/a/sub/two.txt").string(), "12");
  io::write_file((program / "zaloha/b/three.txt").string(), "1234567890");
  io::write_file((program / "zaloha/c/left_out.txt").string(), "x");
  // A link back to the folder above it. A walk that followed it would find one.txt again and again
  // under longer paths.
  std::filesystem::create_directory_symlink(program / "zaloha/a", program / "zaloha/a/sub/loop");

  PackingProgress progress;
  // The names come with backslashes, in mixed case and once with a trailing separator, and still
  // have to match the lower-case folders on disk.
  zaloha(context(), "zaloha\\Zaloha.ZIP", {"ZALOHA\\A", "zaloha\\b\\", "", "zaloha\\c"}, &progress);

  const std::string archive = (program / "zaloha/Zaloha.ZIP").string();
  // Only the names are listed, and sorting them keeps the check independent of the order of
  // packing.
  EXPECT_EQ(output_of("unzip -Z1 '" + archive + "' | sort"),
            "zaloha/a/one.txt\nzaloha/a/sub/two.txt\nzaloha/b/three.txt\n");
  ASSERT_TRUE(progress.gowkmess);
  EXPECT_TRUE(progress.gowkmess->with_percentage);
  EXPECT_EQ(progress.gowkmess->archive_line, "Vytváří se svazek: zaloha.zip");
  EXPECT_EQ(progress.gowkmess->file_line, "Komprimovaný soubor: zaloha/b/three.txt");
  // The three files hold 8, 2 and 10 characters; the display ends at the full total of 20.
  EXPECT_EQ(progress.gowkmess->percent, 100);
  // Here the folder for the archive does not exist, which is raised to the caller and not passed
  // over.
  EXPECT_THROW(zaloha(context(), "chybi\\x\\zaloha.zip", {"zaloha\\nic"}), Error);
}

TEST(PackingProgress, ThePercentageNeedsATotal) {
  PackingProgress progress;
  // No total is set yet, so there is nothing to divide by and the percentage stays 0.
  packprocess(progress, "ARCH.ZIP", "Data\\A.DBF", Decimal(50), Decimal(10));
  EXPECT_FALSE(progress.gowkmess->with_percentage);
  EXPECT_EQ(progress.gowkmess->percent, 0);
  EXPECT_EQ(progress.gowkmess->file_line, "Komprimovaný soubor: data\\a.dbf");
  progress.pitotalsize = Decimal(300);
  packprocess(progress, "ARCH.ZIP", "B", Decimal(50), Decimal(10));
  EXPECT_FALSE(progress.gowkmess->with_percentage);  // the window is made once
  // Only the 50 of this call counts against 300. Adding the 10 would give 20, and adding the 50 of
  // the first call would give 33.
  EXPECT_EQ(progress.gowkmess->percent, 17);         // 16.67 rounded
}

TEST(FormPlacement, TheFormStaysInsideTheMarginsOfTheWindow) {
  struct Case {
    int mouse_x, mouse_y;
    int left, top;
  };
  // A window of 1000 × 800: margins 50 and 950 across, 40 and 760 down; a form of 200 × 100.
  const Case cases[] = {
      {300, 300, 300, 300},  // inside: at the pointer
      {10, 10, 50, 40},      // too far left and up
      {900, 700, 750, 660},  // beyond the right and the bottom margin
      {750, 660, 750, 660},  // exactly at both
  };
  for (const Case& c : cases) {
    FormGeometry form{0, 0, 200, 100};
    // For the pointer at 900, 700 the form would end at 1100 and 800. It is moved back to 950 −
    // 200 = 750 and 760 − 100 = 660.
    formtompointer(&form, {1000, 800, c.mouse_x, c.mouse_y});
    EXPECT_EQ(form.Left, c.left) << c.mouse_x;
    EXPECT_EQ(form.Top, c.top) << c.mouse_y;
  }
  formtompointer(nullptr, {1000, 800, 10, 10});  // no form: nothing
}

TEST_F(SampleCompany, ADriveThatDoesNotAnswerIsAskedForUntilCancelled) {
  // Drives are folders here: "q" is ready because its folder exists, and "x", never created, is
  // not.
  std::filesystem::create_directories(host.tc.drives_folder / "q");
  std::filesystem::create_directories(host.tc.program_folder);
  EXPECT_GT(DiskDrive_Ready(context(), "q:\\data"), 0);
  EXPECT_GT(DiskDrive_Ready(context(), {}), 0);  // the program folder's drive
  EXPECT_TRUE(host.ui.boxes().empty());

  // Answers are used in the order they are queued: the retry leads to a second box, the cancel
  // ends the asking with -1.
  host.ui.answer(box_answer::retry);
  host.ui.answer(box_answer::cancel);
  EXPECT_EQ(DiskDrive_Ready(context(), "x", "Vložte disk %1", "Disk %1"), -1);
  ASSERT_EQ(host.ui.boxes().size(), 2U);
  // The single letter "x" is turned into the drive's root before it replaces %1, in the text and
  // in the title.
  EXPECT_EQ(host.ui.boxes()[0].text, "Vložte disk X:\\");
  EXPECT_EQ(host.ui.boxes()[0].title, "Disk X:\\");
  EXPECT_EQ(host.ui.boxes()[0].style, box_style::retry_cancel + box_style::exclamation_icon);
  host.ui.answer(box_answer::cancel);
  EXPECT_EQ(DiskDrive_Ready(context(), "x"), -1);
  // Without its own words the box takes the host's texts, with the drive's root in them.
  EXPECT_EQ(host.ui.boxes().back().text,
            "Jednotka X:\\ není připravena. Zkontrolujte, že je připojená, a zkuste to znovu.");
  EXPECT_EQ(host.ui.boxes().back().title, "Jednotka X:\\ není připravena");
}

TEST_F(SampleCompany, TablesAndDatabasesClosedByName) {
  open("servis/zakazky/aozak", "aozak");
  open("servis/zakazky/aotext", "AOTEXT");
  open("servis/ciselnik/vzk", "vzk");
  EXPECT_TRUE(JE_OTEVREN(session, "AOZAK"));
  // An alias that is not open is passed over, but a value that is not text ends the list, so vzk
  // after it stays open.
  ZAVRI_DBF(session, {Value("AOZAK"), Value("chybi"), Value(Int{1}), Value("vzk")});  // stops at the number
  EXPECT_FALSE(JE_OTEVREN(session, "aozak"));
  EXPECT_TRUE(JE_OTEVREN(session, "aotext"));
  EXPECT_TRUE(JE_OTEVREN(session, "vzk"));

  session.open_database("NUVEL");
  session.open_database("SERVIS");
  session.set_current_database("SERVIS");
  // Closing another database must leave the current one selected.
  ZAVRI_DATABAZE(session, {"nuvel", "chybi"});
  EXPECT_FALSE(session.is_database_open("NUVEL"));
  EXPECT_EQ(session.current_database(), "SERVIS");
  ZAVRI_DATABAZE(session, {Value(Int{2}), Value("SERVIS")});  // the list ends at the number
  EXPECT_TRUE(session.is_database_open("SERVIS"));
  // Without a session of its own the call works in the context's. Closing the current database
  // leaves none selected.
  zavri_databaze(context(), nullptr, {Value("servis")});
  EXPECT_FALSE(session.is_database_open("SERVIS"));
  EXPECT_EQ(session.current_database(), "");

  // Set the other way first, so that the true below is the work of private_setcollection.
  session.set_hide_deleted(false);
  const PrivateSessionEnvironment environment = private_setcollection(session);
  EXPECT_TRUE(session.hide_deleted());
  EXPECT_EQ(environment.decimal_point, ",");
  EXPECT_FALSE(environment.exclusive);
}

}  // namespace
}  // namespace dilna::testing
