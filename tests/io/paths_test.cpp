#include "io/paths.h"

#include <gtest/gtest.h>

#include "base/error.h"
#include "support/temp_folder.h"

namespace dilna::io {
namespace {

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

TEST_F(RealPath, TakesAbsolutePathsAsTheyStand) {
  EXPECT_EQ(real(disk / "Data/Servis/AOZAK.sqlite"), disk / "Data/Servis/AOZAK.sqlite");
  EXPECT_EQ(real(disk / "data/servis"), disk / "Data/Servis");
  EXPECT_EQ(real("/"), "/");
  EXPECT_EQ(real("/../.."), "/");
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
