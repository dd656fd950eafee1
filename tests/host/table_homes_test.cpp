/*
 * Checks the two steps that turn a table definition into a file location. suite_table_path joins
 * the table's home to a root taken from the TechnicalContext and yields a backslash path;
 * table_path carries that path on to a folder below drives_folder. The tests compare spelled-out
 * paths for both steps, then walk the schema lists to hold the rules that keep tables apart.
 * Nearly all of them build their context through suite_context over a fresh temporary folder.
 */
#include "host/table_homes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "base/error.h"
#include "schema/all.h"
#include "support/test_host.h"

namespace dilna {
namespace {

namespace fs = std::filesystem;

// A context as the suite's own machines give it: drive paths, the company folder without
// its last backslash.
TechnicalContext suite_context(const fs::path& drives) {
  TechnicalContext tc;
  tc.drives_folder = drives;
  tc.program_folder = drives / "c" / "MekoraW";
  tc.cfn_dataroot = "C:\\Mekora\\Data\\";
  // No closing backslash here, unlike the two roots beside it, so the paths expected below show
  // that the join supplies the separator itself.
  tc.cfn_tcdata = "C:\\Mekora\\Data\\TC01";
  tc.cfn_systemroot = "C:\\Mekora\\System\\";
  return tc;
}

TEST(TableHomes, EachFamilyLivesBelowItsRoot) {
  testing::TempFolder folder;
  const TechnicalContext tc = suite_context(folder.path());
  struct Case {
    const TableDef& table;
    const char* path;
  };
  const Case cases[] = {
      {fi_hlav::table, "C:\\Mekora\\Data\\TC01\\nuvelw\\nuvel\\fi_hlav.dbf"},
      {uc_nast::table, "C:\\Mekora\\Data\\TC01\\nuvelw\\nuvel\\uc_nast.dbf"},
      {csmeny_f::table, "C:\\Mekora\\Data\\TC01\\free\\csmeny_f.dbf"},
      {aozak::table, "C:\\Mekora\\Data\\servis\\zakazky\\aozak.dbf"},
      {aotext::table, "C:\\Mekora\\Data\\servis\\zakazky\\aotext.dbf"},
      {_aotext::table, "C:\\Mekora\\Data\\servis\\zakazk_a\\_aotext.dbf"},
      {vzk::table, "C:\\Mekora\\Data\\servis\\ciselnik\\vzk.dbf"},
      {zzcis::table, "C:\\Mekora\\Data\\servis\\ciselnik\\zzcis.dbf"},
      {skdoda::table, "C:\\Mekora\\Data\\sklady\\skdoda.dbf"},
      {sklady::table, "C:\\Mekora\\Data\\sklady\\sklady.dbf"},
      {_skarty::table, "C:\\Mekora\\Data\\sklad_a\\_skarty.dbf"},
      {podpory::table, "C:\\Mekora\\Data\\free\\podpory.dbf"},
      {fleet::table, "C:\\Mekora\\Data\\400\\free\\fleet.dbf"},
      {vozid_ev::table, "C:\\Mekora\\Data\\vozidla\\vozid_ev.dbf"},
  };
  for (const Case& c : cases) EXPECT_EQ(suite_table_path(tc, c.table), c.path) << c.table.name;
}

TEST(TableHomes, TheRealPathLandsOnTheDriveAndFollowsTheCaseOnDisk) {
  testing::TempFolder folder;
  const TechnicalContext tc = suite_context(folder.path());
  // The folders exist in another case than the context spells them, and "zakazky" is left out on
  // purpose: existing components take the spelling on disk, while the missing rest keeps the
  // spelling of the table's home.
  fs::create_directories(folder.path() / "c" / "MEKORA" / "DATA" / "Servis");
  EXPECT_EQ(table_path(tc, aozak::table), folder.path() / "c" / "MEKORA" / "DATA" / "Servis" / "zakazky" / "aozak.dbf");
}

TEST(TableHomes, ACursorOrAMissingFolderIsRefused) {
  TechnicalContext tc;
  // Only the data root is set, so a table homed there still gets a path while one that needs the
  // company folder is refused.
  tc.cfn_dataroot = "/data/";
  auto number = [&](const TableDef& table) {
    try {
      suite_table_path(tc, table);
    } catch (const Error& e) {
      return e.number();
    }
    // Zero stands for "no error raised", which is what the last expectation relies on.
    return 0;
  };
  EXPECT_EQ(number(rekapitu::table), error_number::general);
  EXPECT_EQ(number(fi_hlav::table), error_number::general);  // no company folder
  EXPECT_EQ(number(aozak::table), 0);
}

TEST(TableHomes, EveryStoredTableHasAHomeAndAPlaceOfItsOwn) {
  testing::TempFolder folder;
  const TechnicalContext tc = suite_context(folder.path());
  std::set<fs::path> seen;
  for (const TableDef& table : schema::stored_tables) {
    EXPECT_NE(table.home.root, TableRoot::none) << table.name;
    // insert reports false for a path already in the set, so two tables that would share one file
    // fail here under the second one's name.
    EXPECT_TRUE(seen.insert(table_path(tc, table)).second) << table.name;
  }
  for (const TableDef& cursor : schema::cursors) EXPECT_EQ(cursor.home.root, TableRoot::none) << cursor.name;
}

}  // namespace
}  // namespace dilna
