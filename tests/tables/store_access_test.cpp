// A store that may be read but not written, and one that may not be opened at all. Even root
// cannot write an immutable file, so the file system's immutable flag stands in for a
// read-only share and a denied folder.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <memory>
#include <vector>

#include "tables/fixture.h"

namespace dilna::testing {
namespace {

namespace fs = std::filesystem;

// Marks files and folders immutable for its lifetime.
class Immutable {
 public:
  explicit Immutable(const std::vector<fs::path>& paths) {
    for (const fs::path& p : paths) {
      if (!set(p, true)) return;
      marked_.push_back(p);
    }
    ok_ = true;
  }
  ~Immutable() {
    for (auto it = marked_.rbegin(); it != marked_.rend(); ++it) set(*it, false);
  }
  Immutable(const Immutable&) = delete;
  Immutable& operator=(const Immutable&) = delete;
  bool ok() const { return ok_; }

 private:
  static bool set(const fs::path& p, bool on) {
    int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
      flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
      done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
  }
  std::vector<fs::path> marked_;
  bool ok_ = false;
};

int number_of(const std::function<void()>& f) {
  try {
    f();
  } catch (const Error& e) {
    return e.number();
  }
  return 0;
}

// A store of its own with one committed row, every connection to it closed.
fs::path closed_store(const fs::path& root) {
  {
    Installation::create(root);
    Connections c;
    DataSession s(c);
    Table& t = s.create(root / "lines.dbf", lines::def, OpenOptions{.buffering = Buffering::table_optimistic});
    add(t, 1, "uložený", 10);
    EXPECT_TRUE(t.commit());
  }
  EXPECT_FALSE(fs::exists(root / "dilna.sqlite-wal"));
  return root;
}

TEST_F(TablesTest, AStoreThatCannotBeWrittenIsReadButRefusesWritesWith111) {
  const fs::path store = closed_store(root / "readonly");
  Immutable guard({store / "dilna.sqlite"});
  if (!guard.ok()) GTEST_SKIP() << "this file system cannot mark a file immutable";
  Table& t = session->open(store / "lines.dbf", OpenOptions{.buffering = Buffering::table_optimistic});
  EXPECT_TRUE(t.first(lines::NAME, "ULOŽENÝ").has_value());
  add(t, 1, "nový", 1);
  EXPECT_EQ(number_of([&] { t.commit(); }), error_number::read_only);
  EXPECT_EQ(number_of([&] { session->create(store / "other.dbf", lines::def); }), error_number::read_only);
}

// A store file that this station may not write, in a folder it may: another station that may
// write it goes on storing, and what it stores later is seen here.
TEST_F(TablesTest, AStoreFileThatCannotBeWrittenShowsWhatOthersStoreLater) {
  const fs::path store = closed_store(root / "readonly");
  auto guard = std::make_unique<Immutable>(std::vector<fs::path>{store / "dilna.sqlite"});
  if (!guard->ok()) GTEST_SKIP() << "this file system cannot mark a file immutable";
  Table& t = session->open(store / "lines.dbf");
  ASSERT_TRUE(t.first(lines::NAME, "ULOŽENÝ").has_value());
  guard.reset();  // from here on the other station may write the file
  {
    Connections theirs;
    DataSession station(theirs);
    Table& w = station.open(store / "lines.dbf", OpenOptions{.alias = "writer"});
    add(w, 2, "pozdější", 5);
  }
  EXPECT_TRUE(t.first(lines::NAME, "POZDĚJŠÍ").has_value());
}

// A read-only share: neither the store nor its folder may be written, so no log can be made
// beside it. It is read all the same, and its writes are refused as read-only.
TEST_F(TablesTest, AStoreInAFolderThatCannotBeWrittenIsReadButRefusesWritesWith111) {
  const fs::path store = closed_store(root / "share");
  Immutable guard({store / "dilna.sqlite", store});
  if (!guard.ok()) GTEST_SKIP() << "this file system cannot mark a file immutable";
  Table& t = session->open(store / "lines.dbf", OpenOptions{.buffering = Buffering::table_optimistic});
  EXPECT_TRUE(t.first(lines::NAME, "ULOŽENÝ").has_value());
  // The new row's id is refused already: ids are reserved in a file beside the store.
  EXPECT_EQ(number_of([&] {
              add(t, 1, "nový", 1);
              t.commit();
            }),
            error_number::read_only);
}

// Root may open anything, so only another user meets a store that may not be opened at all.
TEST_F(TablesTest, AStoreThatCannotBeOpenedRaises1705) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may open every file";
  const fs::path store = closed_store(root / "denied");
  fs::permissions(store / "dilna.sqlite", fs::perms::none);
  EXPECT_EQ(number_of([&] { session->open(store / "lines.dbf"); }), error_number::file_access);
  fs::permissions(store / "dilna.sqlite", fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace
}  // namespace dilna::testing
