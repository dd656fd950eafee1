#include "io/paths.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "base/error.h"
#include "support/temp_folder.h"

namespace dilna::io {
namespace {

namespace fs = std::filesystem;

class RealPath : public ::testing::Test {
 protected:
  RealPath() {
    disk.write("Data/Servis/AOZAK.sqlite", "");
    disk.make_folder("Data/FAKTURY");
    disk.make_folder("Data/Faktury");
    disk.make_folder("Účty/Výkazy");
    disk.write("FISKAL.INI", "");
    disk.make_folder("prog");
    disk.make_folder("drives/c/Nuvel");
    roots = {disk / "drives", disk / "prog"};
  }
  std::string real(std::string_view suite_path) { return real_path(suite_path, roots); }

  test::TempFolder disk;
  PathRoots roots;
};

TEST_F(RealPath, MatchesEachComponentCaseBlind) {
  roots.base = disk.path();
  EXPECT_EQ(real("data\\servis\\aozak.sqlite"), disk / "Data/Servis/AOZAK.sqlite");
  EXPECT_EQ(real("DATA/Servis\\AOZAK.SQLITE"), disk / "Data/Servis/AOZAK.sqlite");
  EXPECT_EQ(real("účty\\VÝKAZY"), disk / "Účty/Výkazy");
  // The exact spelling wins; otherwise the first match in name order.
  EXPECT_EQ(real("Data\\Faktury"), disk / "Data/Faktury");
  EXPECT_EQ(real("Data\\FAKTURY"), disk / "Data/FAKTURY");
  EXPECT_EQ(real("Data\\faktury"), disk / "Data/FAKTURY");
  // What does not exist keeps the spelling given, below it too.
  EXPECT_EQ(real("data\\Nove\\Servis\\Soubor.TXT"), disk / "Data/Nove/Servis/Soubor.TXT");
  EXPECT_EQ(real("data\\servis\\"), disk / "Data/Servis");
  EXPECT_EQ(real("data\\.\\servis\\..\\servis"), disk / "Data/Servis");
}

TEST_F(RealPath, ResolvesRelativePathsAgainstTheGivenBase) {
  EXPECT_EQ(real("..\\fiskal.ini"), disk / "FISKAL.INI");
  EXPECT_EQ(real("Davka.txt"), disk / "prog/Davka.txt");
  EXPECT_EQ(real(""), disk / "prog");
  roots.base.clear();
  EXPECT_THROW(real("Davka.txt"), Error);
}

TEST_F(RealPath, MapsDrivesBelowTheirRoot) {
  EXPECT_EQ(real("C:\\NUVEL\\x.txt"), disk / "drives/c/Nuvel/x.txt");
  EXPECT_EQ(real("c:/nuvel"), disk / "drives/c/Nuvel");
  EXPECT_EQ(real("D:\\Archiv"), disk / "drives/d/Archiv");
  // ".." stops at the drive, as it does on the suite's own machines.
  EXPECT_EQ(real("C:\\..\\..\\Nuvel"), disk / "drives/c/Nuvel");
  roots.drives.clear();
  EXPECT_THROW(real("C:\\x"), Error);
}

// A NUL byte would end the path in the file calls, after the walk had looked at what follows it:
// "c:.." would climb out of the drive's folder and "x.txt\0.xml" open "x.txt".
TEST_F(RealPath, RefusesAPathThatHoldsANulByte) {
  using namespace std::string_view_literals;
  for (const std::string_view path : {"c:..\0"sv, "x.txt\0.xml"sv, "\0"sv, "C:\\Nuvel\0\\..\\..\\x"sv})
    EXPECT_THROW(real(path), Error) << path.size();
}

TEST_F(RealPath, TakesAbsolutePathsAsTheyStand) {
  EXPECT_EQ(real(disk / "Data/Servis/AOZAK.sqlite"), disk / "Data/Servis/AOZAK.sqlite");
  EXPECT_EQ(real(disk / "data/servis"), disk / "Data/Servis");
  EXPECT_EQ(real("/"), "/");
  EXPECT_EQ(real("/../.."), "/");
}

// The folders are read once and then followed: what changes on disk afterwards, made here or
// by another process, is seen by the next lookup.
TEST_F(RealPath, SeesEntriesThatCameOrWentSinceTheLastLookup) {
  roots.base = disk.path();
  EXPECT_EQ(real("data\\novy.txt"), disk / "Data/novy.txt");
  disk.write("Data/NOVY.TXT", "");
  EXPECT_EQ(real("data\\novy.txt"), disk / "Data/NOVY.TXT");
  disk.write("Data/novy.txt", "");
  EXPECT_EQ(real("data\\novy.txt"), disk / "Data/novy.txt");
  fs::remove(disk / "Data/novy.txt");
  fs::rename(disk / "Data/NOVY.TXT", disk / "Data/Novy.txt");
  EXPECT_EQ(real("data\\NOVY.txt"), disk / "Data/Novy.txt");
  // A folder renamed away and another made in its place: the new one's entries count.
  fs::rename(disk / "Data/Servis", disk / "Data/Stary");
  disk.write("Data/Servis/Aozak.sqlite", "");
  EXPECT_EQ(real("data\\servis\\aozak.sqlite"), disk / "Data/Servis/Aozak.sqlite");
  EXPECT_EQ(real("data\\stary\\aozak.sqlite"), disk / "Data/Stary/AOZAK.sqlite");
}

TEST_F(RealPath, SeesWhatAnotherProcessMade) {
  roots.base = disk.path();
  EXPECT_EQ(real("data\\servis\\zmeny.txt"), disk / "Data/Servis/zmeny.txt");
  const pid_t child = ::fork();
  if (child == 0) {
    std::ofstream(disk / "Data/Servis/ZMENY.TXT").put('x');
    fs::remove(disk / "Data/Servis/AOZAK.sqlite");
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_EQ(real("data\\servis\\zmeny.txt"), disk / "Data/Servis/ZMENY.TXT");
  EXPECT_EQ(real("data\\servis\\aozak.sqlite"), disk / "Data/Servis/aozak.sqlite");
}

// A folder taken as given, or reached through a link, may be another folder by the next
// lookup without any entry of a folder above it changing.
TEST_F(RealPath, SeesTheFolderThatNowStandsAtABaseOrLink) {
  // "spis" leads through "cil" to a folder: turning "cil" changes no entry of "spis".
  roots.base = disk.path();
  fs::create_directory_symlink(disk / "Data", disk / "cil");
  fs::create_directory_symlink(disk / "cil", disk / "spis");
  EXPECT_EQ(real("spis\\faktury"), disk / "spis/FAKTURY");
  fs::remove(disk / "cil");
  fs::create_directory_symlink(disk / "Účty", disk / "cil");
  EXPECT_EQ(real("spis\\výkazy"), disk / "spis/Výkazy");
  EXPECT_EQ(real("spis\\faktury"), disk / "spis/faktury");

  roots.base = disk / "prog";
  EXPECT_EQ(real("davka.txt"), disk / "prog/davka.txt");
  const std::string moved = disk.path().string() + "-moved";
  fs::rename(disk.path(), moved);
  disk.write("prog/DAVKA.TXT", "");
  EXPECT_EQ(real("davka.txt"), disk / "prog/DAVKA.TXT");
  fs::remove_all(moved);
}

// A folder of many entries is read on disk as it stands, also after it has grown past them.
TEST_F(RealPath, FindsNamesInAFolderOfManyEntries) {
  roots.base = disk.path();
  for (int i = 0; i < 300; ++i) disk.write("Mnoho/Soubor" + std::to_string(i) + ".XML", "");
  EXPECT_EQ(real("mnoho\\soubor7.xml"), disk / "Mnoho/Soubor7.XML");
  disk.write("Mnoho/Novy.XML", "");
  fs::remove(disk / "Mnoho/Soubor7.XML");
  EXPECT_EQ(real("mnoho\\novy.xml"), disk / "Mnoho/Novy.XML");
  EXPECT_EQ(real("mnoho\\soubor7.xml"), disk / "Mnoho/soubor7.xml");
}

TEST(PathParts, ReadsNamesFromEitherKindOfPath) {
  struct Case {
    const char* path;
    const char* name;
    const char* stem;
    const char* extension;
    const char* folder;
  };
  const Case cases[] = {
      {"C:\\a\\Faktura.XML", "Faktura.XML", "Faktura", "XML", "C:\\a\\"},
      {"/srv/dilna/aozak.tar.gz", "aozak.tar.gz", "aozak.tar", "gz", "/srv/dilna/"},
      {"Davka", "Davka", "Davka", "", ""},
      {"C:x.txt", "x.txt", "x", "txt", "C:"},
      {"data\\.profile", ".profile", ".profile", "", "data\\"},
      {"data\\", "", "", "", "data\\"},
      {"a.b\\c", "c", "c", "", "a.b\\"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(file_name(c.path), c.name) << c.path;
    EXPECT_EQ(file_stem(c.path), c.stem) << c.path;
    EXPECT_EQ(file_extension(c.path), c.extension) << c.path;
    EXPECT_EQ(folder_of(c.path), c.folder) << c.path;
  }
  EXPECT_EQ(with_extension("C:\\a\\Faktura.XML", "isdoc"), "C:\\a\\Faktura.isdoc");
  EXPECT_EQ(with_extension("out/Davka", "log"), "out/Davka.log");
  EXPECT_EQ(with_extension("out/Davka.txt", ""), "out/Davka");
  EXPECT_EQ(joined("/srv", "x"), "/srv/x");
  EXPECT_EQ(joined("/srv/", "x"), "/srv/x");
  EXPECT_EQ(joined("", "x"), "x");
  EXPECT_EQ(with_separator("C:\\DATA"), "C:\\DATA\\");
  EXPECT_EQ(with_separator("C:\\DATA\\"), "C:\\DATA\\");
  EXPECT_EQ(with_separator("/srv/data/"), "/srv/data/");
  EXPECT_EQ(with_separator(""), "");
}

}  // namespace
}  // namespace dilna::io
