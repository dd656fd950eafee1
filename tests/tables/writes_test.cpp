#include <sys/wait.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "fixture.h"
#include "support/store_faults.h"
#include "tables/alias_state.h"

namespace dilna {
// What a test of the table layer looks at inside an alias.
struct TableInternals {
  static const AliasState& state(const Table& table) { return table.state(); }
};
}  // namespace dilna

namespace dilna::testing {
namespace {

TEST_F(TablesTest, BufferingModesDecideWhenOthersSeeAWrite) {
  make_lines();
  session->close("lines");
  DataSession other(connections);
  Table& reader = other.open(path("data/servis/lines.dbf"), OpenOptions{.alias = "reader"});
  auto seen = [&] { return reader.first(lines::NAME, "X").has_value(); };

  Table& none = session->open(path("data/servis/lines.dbf"), OpenOptions{.alias = "unbuffered"});
  Row r = add(none, 1, "x", 1);  // lands at once
  EXPECT_TRUE(seen());
  none.remove(r);
  EXPECT_FALSE(seen());

  Table& row =
      session->open(path("data/servis/lines.dbf"), OpenOptions{.alias = "row", .buffering = Buffering::row_optimistic});
  add(row, 1, "x", 1);
  EXPECT_FALSE(seen());
  add(row, 1, "y", 1);  // moving to another row stores the first
  EXPECT_TRUE(seen());
  EXPECT_FALSE(reader.first(lines::NAME, "Y").has_value());
  row.go_top();  // so does navigation
  EXPECT_TRUE(reader.first(lines::NAME, "Y").has_value());

  Table& table = session->open(path("data/servis/lines.dbf"),
                               OpenOptions{.alias = "table", .buffering = Buffering::table_optimistic});
  add(table, 1, "z", 1);
  add(table, 1, "w", 1);
  table.go_top();
  EXPECT_FALSE(reader.first(lines::NAME, "Z").has_value());
  EXPECT_TRUE(table.commit());
  EXPECT_TRUE(reader.first(lines::NAME, "Z").has_value());
}

TEST_F(TablesTest, AFailedCommitKeepsTheChangesAndConflictsAreDetected) {
  Table& t = make_lines();
  Row a = add(t, 1, "a", 1);
  faults(*installation).fail_commit_of = "data/servis/lines";
  EXPECT_FALSE(t.commit());
  EXPECT_TRUE(t.changed());
  faults(*installation).fail_commit_of.clear();
  ASSERT_TRUE(t.commit());

  DataSession other(connections);
  Table& o =
      other.open(path("data/servis/lines.dbf"), OpenOptions{.alias = "o", .buffering = Buffering::table_optimistic});
  Row mine = *t.get(a.recno());
  Row theirs = *o.get(mine.recno());
  t.set(mine, lines::amount, 5);
  o.set(theirs, lines::amount, 7);
  ASSERT_TRUE(o.commit());
  EXPECT_FALSE(t.commit(CommitMode::detect_conflicts));
  EXPECT_TRUE(t.commit(CommitMode::force));
  EXPECT_EQ(o.stored(mine).value()[lines::amount], Decimal(5));
}

TEST_F(TablesTest, CommittingARowStoresThatRowAloneAndAConflictKeepsItPending) {
  Table& t = make_lines();
  Row a = add(t, 1, "a", 1);
  Row b = add(t, 1, "b", 2);
  ASSERT_TRUE(t.commit());
  a = *t.get(a.recno());
  b = *t.get(b.recno());
  t.set(a, lines::amount, 10);
  t.set(b, lines::amount, 20);
  Row fresh = add(t, 2, "c", 3);
  ASSERT_TRUE(t.commit_row(a));
  EXPECT_EQ(t.stored(a).value()[lines::amount], Decimal(10));
  EXPECT_EQ(t.stored(b).value()[lines::amount], Decimal(2));  // the other rows' changes wait
  EXPECT_FALSE(t.stored(fresh).has_value());
  EXPECT_TRUE(t.changed());
  ASSERT_TRUE(t.commit_row(fresh));  // an appended row too
  EXPECT_EQ(t.stored(fresh).value()[lines::name], "c");
  EXPECT_EQ(t.stored(b).value()[lines::amount], Decimal(2));

  // Another station stores the same row meanwhile: an unforced commit leaves it theirs and
  // keeps this change pending; a forced one writes over it.
  DataSession other(connections);
  Table& o =
      other.open(path("data/servis/lines.dbf"), OpenOptions{.alias = "o", .buffering = Buffering::table_optimistic});
  Row theirs = *o.get(a.recno());
  t.set(a, lines::amount, 11);
  o.set(theirs, lines::amount, 99);
  ASSERT_TRUE(o.commit());
  EXPECT_FALSE(t.commit_row(a, CommitMode::detect_conflicts));
  EXPECT_EQ(t.stored(a).value()[lines::amount], Decimal(99));
  EXPECT_EQ(t.get(a.recno()).value()[lines::amount], Decimal(11));
  EXPECT_TRUE(t.commit_row(a, CommitMode::force));
  EXPECT_EQ(t.stored(a).value()[lines::amount], Decimal(11));
  EXPECT_EQ(t.stored(b).value()[lines::amount], Decimal(2));
  EXPECT_TRUE(t.commit_row(t.blank()));  // a row without changes has nothing to store
}

// Putting back the pending changes of an earlier moment drops what came since and keeps what
// was pending then, as it was then; a row stored meanwhile stays stored.
TEST_F(TablesTest, PendingChangesOfAnEarlierMomentComeBack) {
  Table& t = make_lines();
  Row a = add(t, 1, "a", 1);
  Row b = add(t, 1, "b", 2);
  ASSERT_TRUE(t.commit());
  a = *t.get(a.recno());
  b = *t.get(b.recno());
  t.set(a, lines::amount, 10);  // pending before the moment
  Row early = add(t, 2, "early", 3);
  const auto before = t.pending_changes();

  t.set(a, lines::amount, 11);  // changed again since
  t.set(b, lines::amount, 20);  // first changed since
  t.remove(b);
  Row late = add(t, 3, "late", 4);
  t.restore_pending(*before);

  EXPECT_EQ(t.get(a.recno()).value()[lines::amount], Decimal(10));
  EXPECT_EQ(t.get(b.recno()).value()[lines::amount], Decimal(2));
  EXPECT_FALSE(t.get(b.recno()).value().deleted());
  EXPECT_FALSE(t.get(late.recno()).has_value());
  ASSERT_TRUE(t.commit());
  std::vector<std::string> names;
  for (const Row& row : t.all()) names.push_back(row[lines::name]);
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "early"}));
  EXPECT_EQ(t.stored(a).value()[lines::amount], Decimal(10));

  // A row stored after the moment is not made pending again.
  Row stored_since = add(t, 4, "since", 5);
  const auto empty = t.pending_changes();
  ASSERT_TRUE(t.commit());
  t.restore_pending(*empty);
  EXPECT_FALSE(t.changed());
  EXPECT_EQ(t.stored(*t.get(stored_since.recno())).value()[lines::name], "since");
  (void)early;
}

// A commit whose transaction is then lost (a full disk at COMMIT) has not stored what it took
// from the buffer: putting back the earlier moment makes those changes pending again, an append
// as an append, and drops what came since, stored into that transaction or not.
TEST_F(TablesTest, PendingChangesStoredIntoALostTransactionComeBack) {
  Table& t = make_lines();
  Row a = add(t, 1, "a", 1);
  Row b = add(t, 1, "b", 2);
  Row c = add(t, 1, "c", 3);
  ASSERT_TRUE(t.commit());
  a = *t.get(a.recno());
  b = *t.get(b.recno());
  c = *t.get(c.recno());
  t.set(a, lines::amount, 10);
  t.remove(b);
  Row early = add(t, 2, "early", 4);
  const auto before = t.pending_changes();

  t.set(a, lines::amount, 11);
  t.set(c, lines::amount, 30);
  Row late = add(t, 3, "late", 5);
  connections.begin();
  ASSERT_TRUE(t.commit());
  Row later = add(t, 3, "later", 6);  // still pending when the transaction goes
  faults(*installation).full_disk_at_commit = true;
  EXPECT_THROW(connections.end(), Error);
  t.restore_pending(*before);

  EXPECT_TRUE(t.changed());
  EXPECT_EQ(t.get(a.recno()).value()[lines::amount], Decimal(10));
  EXPECT_TRUE(t.get(b.recno()).value().deleted());
  EXPECT_EQ(t.get(c.recno()).value()[lines::amount], Decimal(3));
  EXPECT_EQ(t.get(early.recno()).value()[lines::name], "early");
  EXPECT_FALSE(t.get(late.recno()).has_value());
  EXPECT_FALSE(t.get(later.recno()).has_value());
  ASSERT_TRUE(t.commit());
  std::vector<std::string> names;
  for (const Row& row : t.all()) names.push_back(row[lines::name]);
  EXPECT_EQ(names, (std::vector<std::string>{"a", "c", "early"}));
  EXPECT_EQ(t.stored(a).value()[lines::amount], Decimal(10));
  EXPECT_EQ(t.stored(c).value()[lines::amount], Decimal(3));
  EXPECT_EQ(t.stored(*t.get(early.recno())).value()[lines::amount], Decimal(4));
}

// A rolled-back level takes its rows out of the store and leaves the buffer's other changes
// alone; what it had committed is pending again.
TEST_F(TablesTest, TransactionsNestAndRollBackWithoutTouchingBuffers) {
  Table& t = make_lines();
  connections.begin();
  add(t, 1, "kept", 1);
  ASSERT_TRUE(t.commit());
  connections.begin();
  add(t, 1, "undone", 1);
  ASSERT_TRUE(t.commit());
  connections.rollback();
  add(t, 1, "pending", 1);
  EXPECT_EQ(connections.level(), 1);
  connections.end();
  EXPECT_EQ(connections.level(), 0);
  EXPECT_TRUE(t.stored(*t.first(lines::NAME, "KEPT")).has_value());
  EXPECT_FALSE(t.stored(*t.first(lines::NAME, "UNDONE")).has_value());
  Row p = *t.first(lines::NAME, "PENDING");
  EXPECT_FALSE(t.stored(p).has_value());  // still only in the buffer
}

TEST_F(TablesTest, AFullDiskAtCommitLosesTheWholeTransaction) {
  Table& t = make_lines();
  connections.begin();
  add(t, 1, "a", 1);
  ASSERT_TRUE(t.commit());
  faults(*installation).full_disk_at_commit = true;
  EXPECT_THROW(connections.end(), Error);
  EXPECT_EQ(connections.level(), 0);
  EXPECT_FALSE(t.stored(t.first(lines::NAME, "A").value()).has_value());  // pending again, not stored
  t.revert();

  // An abort inside a transaction makes every write fail until the outermost rollback.
  connections.begin();
  connections.begin();
  faults(*installation).full_disk_at_write = true;
  add(t, 1, "b", 1);
  EXPECT_FALSE(t.commit());
  EXPECT_TRUE(connections.aborted());
  EXPECT_FALSE(t.commit());
  connections.rollback();
  EXPECT_TRUE(connections.aborted());
  connections.rollback();
  EXPECT_FALSE(connections.aborted());
  EXPECT_TRUE(t.commit());
  EXPECT_TRUE(t.first(lines::NAME, "B").has_value());
}

TEST_F(TablesTest, ErrorNumbers) {
  auto number = [](auto&& f) {
    try {
      f();
    } catch (const Error& e) {
      return e.number();
    }
    return 0;
  };
  Table& t = make_lines();
  EXPECT_EQ(number([&] { session->open(path("data/servis/nothere.dbf")); }), error_number::file_missing);
  EXPECT_EQ(number([&] { session->open(path("data/servis/lines.dbf")); }), error_number::already_open);
  EXPECT_EQ(number([&] { session->table("nope"); }), error_number::alias_missing);
  EXPECT_EQ(number([&] {
              Row r = t.append();
              t.set_value(r, "nope", Value(1));
            }),
            error_number::field_missing);
  EXPECT_EQ(number([&] { session->open(std::filesystem::temp_directory_path() / "no-such-root/x.dbf"); }),
            error_number::file_missing);
  DataSession other(connections);
  EXPECT_EQ(number([&] { other.open(path("data/servis/lines.dbf"), OpenOptions{.exclusive = true}); }),
            error_number::file_in_use);
  std::filesystem::create_directories(path("bad"));
  { std::ofstream(path("bad/dilna.sqlite")) << "this is not a table file, but it is long enough to be read as one"; }
  EXPECT_EQ(number([&] { other.open(path("bad/x.dbf")); }), error_number::table_damaged);
}

TEST_F(TablesTest, TheSameTableUnderTwoAliasesAndClosingADatabase) {
  make_lines();
  Table& second =
      session->open(path("data/servis/lines.dbf"),
                    OpenOptions{.alias = "again", .database = "NUVEL", .buffering = Buffering::table_optimistic});
  EXPECT_EQ(session->aliases(), (std::vector<std::string>{"lines", "again"}));
  EXPECT_EQ(session->databases(), (std::vector<std::string>{"NUVEL"}));
  connections.begin();
  add(second, 1, "committed", 1);
  ASSERT_TRUE(second.commit());
  add(second, 1, "dropped", 1);
  session->close_database("NUVEL");
  EXPECT_EQ(session->aliases(), (std::vector<std::string>{"lines"}));
  Table& t = session->table("lines");
  EXPECT_TRUE(t.first(lines::NAME, "COMMITTED").has_value());
  EXPECT_FALSE(t.first(lines::NAME, "DROPPED").has_value());
  connections.end();
}

TEST_F(TablesTest, CursorsAreMadeAtRunTimeAndCopiedToStoredTables) {
  Table& c = session->create_cursor("work", lines::def);
  add(c, 1, "a", 1);
  add(c, 2, "b", 2);
  EXPECT_EQ(c.fields().size(), 5u);
  EXPECT_EQ(c.fields()[2].name, "amount");
  EXPECT_EQ(c.fields()[2].width, 12);
  session->copy_to(c, path("elsewhere/copy.dbf"));  // below the root: the root's store
  Table& copy = session->open(path("elsewhere/copy.dbf"));
  EXPECT_EQ(copy.first(lines::NAME, "B")->value("doc"), Value(Int{2}));
  auto outside = std::filesystem::temp_directory_path() / ("dilna-outside-" + std::to_string(::getpid()));
  std::filesystem::remove_all(outside);
  session->copy_to(c, outside / "copy.dbf");  // no store above: one is made
  EXPECT_TRUE(std::filesystem::exists(outside / "dilna.sqlite"));
  EXPECT_TRUE(session->exists(outside / "copy.dbf"));
  std::filesystem::remove_all(outside);
}

// The installation of a table folder is remembered: a store made nearer to it since, or the
// removal of the store it was found in, makes it looked up again.
TEST_F(TablesTest, ATableFolderFindsTheNearestStoreThatIsStillThere) {
  const std::filesystem::path table = path("pobocka/data/lines.dbf");
  EXPECT_EQ(Installation::containing(table), installation);
  const std::shared_ptr<Installation> branch = Installation::create(path("pobocka"));
  EXPECT_EQ(Installation::containing(table), branch);
  std::filesystem::remove(path("pobocka/dilna.sqlite"));
  EXPECT_EQ(Installation::containing(table), installation);
}

// A table's name is its path below the root as the path resolves now: a folder link below the
// root leads to its target's name, also one put in place of a folder after the first look.
TEST_F(TablesTest, ATableIsNamedByWhereItsPathLeadsBelowTheRoot) {
  namespace fs = std::filesystem;
  fs::create_directories(path("data/servis"));
  fs::create_directories(path("data/sklady"));
  fs::create_symlink(path("data/servis"), path("dilna"));
  const fs::path above = root.parent_path() / (root.filename().string() + "-link");
  fs::remove(above);
  fs::create_symlink(root, above);
  const struct {
    fs::path table;
    std::string name;
  } cases[] = {
      {path("data/Servis/Lines.DBF"), "data/servis/lines"},
      {path("data/servis/nova/lines.dbf"), "data/servis/nova/lines"},  // a folder not made yet
      {path("data/sklady/../servis/lines.dbf"), "data/servis/lines"},
      {path("data/./servis/lines.dbf"), "data/servis/lines"},
      {path("dilna/lines.dbf"), "data/servis/lines"},
      {above / "data/servis/lines.dbf", "data/servis/lines"},
  };
  for (const auto& c : cases) EXPECT_EQ(installation->table_name(c.table), c.name) << c.table;

  EXPECT_EQ(installation->table_name(path("data/sklady/karty.dbf")), "data/sklady/karty");
  fs::rename(path("data/sklady"), path("data/sklady-2024"));
  fs::create_symlink(path("data/servis"), path("data/sklady"));
  EXPECT_EQ(installation->table_name(path("data/sklady/karty.dbf")), "data/servis/karty");
  EXPECT_THROW(installation->table_name(path("../elsewhere/lines.dbf")), Error);
  fs::remove(above);
}

TEST_F(TablesTest, NavigationWalksTheOrderAndReadsBlankPastTheEnd) {
  Table& t = make_lines();
  for (const char* n : {"c", "a", "b"}) add(t, 1, n, 1);
  ASSERT_TRUE(t.commit());
  t.set_order("NAME");
  t.go_top();
  EXPECT_EQ(t.current()[lines::name], "a");
  t.skip();
  EXPECT_EQ(t.current()[lines::name], "b");
  t.skip(2);
  EXPECT_TRUE(t.eof());
  EXPECT_EQ(t.current()[lines::name], "");
  EXPECT_EQ(t.recno(), 0);
  EXPECT_TRUE(t.seek("C"));
  Int c = t.recno();
  t.set_order("");
  t.go(c);
  EXPECT_EQ(t.current()[lines::name], "c");
  t.set_filter([](const Row& r) { return r[lines::name] != "a"; });
  t.go_top();
  EXPECT_EQ(t.current()[lines::name], "c");
}

// Stepping back from the end of an empty ordered table lands at its beginning with no row
// current; stepping on from there reaches the end, and stepping back again stays put.
TEST_F(TablesTest, StepsAtTheBeginningOfAnEmptyOrderedTableFindNoRow) {
  Table& t = make_lines();
  t.set_order("NAME");
  t.go_bottom();
  t.skip(-1);
  EXPECT_TRUE(t.bof());
  t.skip(-1);
  EXPECT_TRUE(t.bof());
  EXPECT_EQ(t.recno(), 0);
  t.skip();
  EXPECT_TRUE(t.eof());
  EXPECT_EQ(t.current()[lines::name], "");
}

// Two processes append at once: no id is handed out twice, and a number counted under a
// named lock never repeats.
TEST_F(TablesTest, TwoProcessesNeverGetTheSameIdOrNumber) {
  make_lines();
  session.reset();
  constexpr int per_process = 60;
  pid_t children[2];
  for (pid_t& child : children) {
    child = ::fork();
    if (child == 0) {
      int status = 0;
      try {
        Connections mine;
        DataSession s(mine);
        Table& t = s.open(path("data/servis/lines.dbf"), OpenOptions{.buffering = Buffering::table_optimistic});
        auto inst = Installation::at(root);
        for (int i = 0; i < per_process; ++i) {
          add(t, 1, "row", 1);
          if (i % 7 == 0 && !t.commit()) status = 2;
          // The next number: the largest stored doc + 1 under the gate, as a counter row would.
          WriteGate::Hold gate(inst->gate());
          Row r = t.append();
          Int next = 1;
          if (auto last = t.all(lines::DOC_DAY.descending_order()).all(); !last.empty())
            next = last.front()[lines::doc] + 1;
          t.set(r, lines::doc, next);
          if (!t.commit()) status = 3;
        }
      } catch (const std::exception& e) {
        std::fprintf(stderr, "child: %s\n", e.what());
        status = 4;
      }
      ::_exit(status);
    }
  }
  for (pid_t child : children) {
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  Connections fresh;
  DataSession s(fresh);
  Table& t = s.open(path("data/servis/lines.dbf"));
  std::set<Int> ids, numbers;
  int rows = 0, counted = 0;
  for (const Row& r : t.all()) {
    ++rows;
    EXPECT_TRUE(ids.insert(r[lines::id]).second) << r[lines::id];
    if (r[lines::doc] > 1 || r[lines::name].empty()) {
      ++counted;
      EXPECT_TRUE(numbers.insert(r[lines::doc]).second) << r[lines::doc];
    }
  }
  EXPECT_EQ(rows, 4 * per_process);
  EXPECT_EQ(counted, 2 * per_process);
}

TEST_F(TablesTest, AKilledProcessLeavesNoLockBehind) {
  make_lines();
  session->close("lines");
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t child = ::fork();
  if (child == 0) {
    Connections mine;
    DataSession s(mine);
    auto inst = Installation::at(root);
    s.lock(*inst, "numbering");
    s.open(path("data/servis/lines.dbf"), OpenOptions{.alias = "x", .exclusive = true});
    inst->gate().enter();
    char c = 1;
    (void)!::write(ready[1], &c, 1);
    ::pause();
    ::_exit(0);
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  DataSession other(connections);
  EXPECT_FALSE(other.lock(*installation, "numbering"));
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  EXPECT_TRUE(other.lock(*installation, "numbering"));
  EXPECT_NO_THROW(other.open(path("data/servis/lines.dbf"), OpenOptions{.alias = "y", .exclusive = true}));
  WriteGate::Hold gate(installation->gate());
  EXPECT_TRUE(installation->gate().held_here());
}

}  // namespace
}  // namespace dilna::testing

namespace dilna::testing {
namespace {

// A row the caller locked stays locked through the writes that land at once, and through a
// commit or revert, until the caller lets go of it.
TEST_F(TablesTest, AWriteKeepsTheCallersRowLock) {
  Table& setup = make_lines();
  add(setup, 1, "a", 1);
  ASSERT_TRUE(setup.commit());
  session->close("lines");
  Table& mine = session->open(path("data/servis/lines.dbf"), OpenOptions{.alias = "mine"});
  DataSession other_session(connections);
  Table& theirs = other_session.open(path("data/servis/lines.dbf"), OpenOptions{.alias = "theirs"});

  std::optional<Row> stored = mine.first(lines::NAME, "A");
  ASSERT_TRUE(stored.has_value());
  Row row = *stored;
  ASSERT_TRUE(mine.lock(row));
  mine.set(row, lines::amount, 7);  // unbuffered: stored at once
  std::optional<Row> seen = theirs.get(row.recno());
  ASSERT_TRUE(seen.has_value());
  EXPECT_EQ((*seen)[lines::amount], Decimal(7));
  EXPECT_FALSE(theirs.lock(row));
  mine.revert();
  EXPECT_FALSE(theirs.lock(row));
  mine.unlock(row);
  EXPECT_TRUE(theirs.lock(row));
}

}  // namespace
}  // namespace dilna::testing

namespace dilna::testing {
namespace {

// A session's aliases share its lock descriptor: a row that one alias holds stays locked when
// another alias of the session stores a change to it, and is let go only when the holder lets
// go. Otherwise a second station could take an order that the first is still billing.
TEST_F(TablesTest, AnotherAliasWritingTheRowKeepsTheCallersRowLock) {
  Table& setup = make_lines();
  add(setup, 1, "a", 1);
  ASSERT_TRUE(setup.commit());
  session->close("lines");
  Table& holder = session->open(path("data/servis/lines.dbf"), OpenOptions{.alias = "holder"});
  Table& writer = session->open(path("data/servis/lines.dbf"),
                                OpenOptions{.alias = "writer", .buffering = Buffering::table_optimistic});
  DataSession other_session(connections);
  Table& theirs = other_session.open(path("data/servis/lines.dbf"), OpenOptions{.alias = "theirs"});

  Row held = *holder.first(lines::NAME, "A");
  ASSERT_TRUE(holder.lock(held));
  Row row = *writer.first(lines::NAME, "A");
  writer.set(row, lines::amount, 7);
  ASSERT_TRUE(writer.commit());
  EXPECT_FALSE(theirs.lock(held)) << "the write let go of the holder's lock";
  writer.unlock(row);  // the writer never locked it: the holder's lock stays
  EXPECT_FALSE(theirs.lock(held));
  holder.unlock(held);
  EXPECT_TRUE(theirs.lock(held));
}

}  // namespace
}  // namespace dilna::testing

namespace dilna::testing {
namespace {

// A work cursor that is emptied and filled again for every order appends for the session's
// whole life. Its rows are stored at once and come back with their rowids, so the alias keeps
// nothing per append; a buffered alias still turns the number its caller holds into the row.
TEST_F(TablesTest, AppendsStoredAtOnceLeaveNothingBehindAndBufferedOnesStillResolve) {
  Table& work = session->create_cursor("work", lines::def);
  for (int order = 0; order < 50; ++order) {
    for (int line = 0; line < 20; ++line) {
      Row row = add(work, order, "line", line);
      ASSERT_GT(row.recno(), 0);
      EXPECT_EQ(work.get(row.recno()).value()[lines::doc], order);
    }
    for (Row row : work.all()) work.remove(row);
    work.purge();
  }
  EXPECT_TRUE(TableInternals::state(work).committed.empty());

  for (Buffering mode : {Buffering::row_optimistic, Buffering::table_optimistic}) {
    Table& t = make_lines(mode == Buffering::row_optimistic ? "data/row.dbf" : "data/table.dbf", mode);
    Row first = add(t, 1, "first", 1);
    Row second = add(t, 2, "second", 2);
    ASSERT_LT(first.recno(), 0);
    ASSERT_TRUE(t.commit());
    const Int stored = t.first(lines::NAME, "FIRST").value().recno();
    EXPECT_EQ(t.get(first.recno()).value().recno(), stored);
    t.set(first, lines::amount, 5);  // the caller's row from before the commit
    ASSERT_TRUE(t.commit());
    EXPECT_EQ(t.stored(first).value()[lines::amount], Decimal(5));
    EXPECT_EQ(t.stored(second).value()[lines::name], "second");
  }
}

}  // namespace
}  // namespace dilna::testing

namespace dilna::testing {
namespace {

// A commit inserts its appended rows by statements of several rows each: whatever the count,
// the rows are stored in appending order, and each caller's row finds its own stored row.
// Each row keeps its own values, the texts that its date and amount are stored as among them.
TEST_F(TablesTest, ACommitOfManyAppendsStoresThemInAppendingOrder) {
  Table& t = make_lines();
  int next = 0;
  const auto amount = [](int i) { return Decimal::from_scaled(i * 101 + 1, 2); };
  const auto day = [](int i) { return Date::ymd(2024, 1 + i % 12, 1 + i % 28); };
  for (int count : {1, 27, 33, 70}) {
    std::vector<Row> appended;
    appended.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
      appended.push_back(add(t, count, std::to_string(next++).c_str(), amount(i), day(i)));
    ASSERT_TRUE(t.commit());
    for (int i = 0; i < count; ++i) {
      const Row stored = t.stored(appended[static_cast<std::size_t>(i)]).value();
      EXPECT_EQ(stored[lines::doc], count);
      EXPECT_EQ(stored[lines::amount], amount(i));
      EXPECT_EQ(stored[lines::day], day(i));
    }
  }
  int expected = 0;
  for (const Row& row : t.all()) EXPECT_EQ(row[lines::name], std::to_string(expected++));
  EXPECT_EQ(expected, next);
}

// Each commit of as many appends as the one before stores its own rows' values, whatever form
// each value takes in the same column: an empty text or date, a zero amount, a text of the
// full width, an amount with places, a day, by turns.
TEST_F(TablesTest, CommitsOfEqualCountsStoreEachTheirOwnValuesInEveryForm) {
  Table& t = make_lines();
  struct Line {
    const char* name;
    Decimal amount;
    Date day;
  };
  const Line set[] = {{"abcdefghij", Decimal::from_text("-12.34"), Date::ymd(2024, 5, 31)},
                      {"x", Decimal::from_text("0.01"), Date::ymd(1999, 12, 31)}};
  const Line empty[] = {{"", Decimal(), Date()}, {"", Decimal::from_text("-0.00"), Date()}};
  std::vector<std::pair<Row, Line>> appended;
  for (const auto* commit : {set, empty, set, empty}) {
    for (int n = 0; n < 4; ++n) {
      const Line& line = commit[n % 2];
      appended.emplace_back(add(t, n, line.name, line.amount, line.day), line);
    }
    ASSERT_TRUE(t.commit());
  }
  for (const auto& [row, line] : appended) {
    const Row stored = t.stored(row).value();
    EXPECT_EQ(stored[lines::name], line.name);
    EXPECT_EQ(stored[lines::amount].to_string(2), line.amount.to_string(2));
    EXPECT_EQ(stored[lines::day], line.day);
  }
  // The keys went in with their rows: the amount's order finds the four below zero.
  std::size_t below_zero = 0;
  for (const Row& row : t.all(lines::AMOUNT)) below_zero += row[lines::amount] < Decimal() ? 1 : 0;
  EXPECT_EQ(below_zero, 4U);
  EXPECT_EQ(t.first(lines::AMOUNT, Decimal::from_text("-12.34")).value()[lines::name], "abcdefghij");
}

}  // namespace
}  // namespace dilna::testing

namespace dilna::testing {
namespace {

// A write updates the caller's row to show the whole pending row, whichever copy of it was
// written through and however stale: before a commit, after it, and from a lookup. A copy
// that is not written through keeps what it showed.
TEST_F(TablesTest, TheRowWrittenThroughShowsEveryChangeOfItsRow) {
  Table& stored = make_lines();
  Table& cursor = session->create_cursor("work", lines::def);
  for (Table* t : {&stored, &cursor}) {
    SCOPED_TRACE(t->alias());
    Row a = add(*t, 1, "a", 1);
    Row copy = a;
    t->set(a, lines::amount, 5);
    EXPECT_EQ(copy[lines::amount], Decimal(1));
    t->set(copy, lines::name, "b");  // the copy had not seen the amount
    EXPECT_EQ(copy[lines::amount], Decimal(5));
    EXPECT_EQ(copy[lines::name], "b");
    t->set(a, lines::doc, 2);  // nor had `a` seen the name
    EXPECT_EQ(copy[lines::doc], 1);
    EXPECT_EQ(a[lines::name], "b");
    EXPECT_EQ(a[lines::amount], Decimal(5));
    t->remove(copy);
    t->set(a, lines::amount, 6);
    EXPECT_TRUE(a.deleted());
    t->recall(a);
    ASSERT_TRUE(t->commit());

    t->set(copy, lines::amount, 7);  // from before the commit
    EXPECT_EQ(copy[lines::doc], 2);
    EXPECT_FALSE(copy.deleted());
    Row found = *t->first(lines::NAME, "B");
    t->set(found, lines::day, Date::ymd(2024, 4, 1));
    EXPECT_EQ(found[lines::amount], Decimal(7));
    ASSERT_TRUE(t->commit());
    const Row now = *t->stored(a);
    EXPECT_EQ(now[lines::amount], Decimal(7));
    EXPECT_EQ(now[lines::day], Date::ymd(2024, 4, 1));
  }
}

}  // namespace
}  // namespace dilna::testing

namespace dilna::testing {
namespace {

// Appends take the record numbers after the largest one, in turn, whoever stored rows in
// between: two stations that commit batches by turns each find their own rows.
TEST_F(TablesTest, AppendsOfTwoStationsByTurnsEachFindTheirOwnRows) {
  Table& mine = make_lines();
  DataSession other(connections);
  Table& theirs =
      other.open(path("data/servis/lines.dbf"), OpenOptions{.alias = "o", .buffering = Buffering::table_optimistic});
  for (int round = 0; round < 4; ++round) {
    for (Table* t : {&mine, &theirs}) {
      const Int doc = round * 10 + (t == &mine ? 1 : 2);
      std::vector<Row> appended;
      appended.reserve(19);
      for (int i = 0; i < 19; ++i) appended.push_back(add(*t, doc, "r", i));
      ASSERT_TRUE(t->commit());
      for (int i = 0; i < 19; ++i) {
        const Row stored = t->stored(appended[static_cast<std::size_t>(i)]).value();
        EXPECT_EQ(stored[lines::doc], doc);
        EXPECT_EQ(stored[lines::amount], Decimal(i));
      }
    }
  }
}

}  // namespace
}  // namespace dilna::testing

namespace dilna::testing {

// Gives every row of `t` the name "changed" and the amount 2, pending.
void change_every_row(Table& t) {
  for (const Row& r : t.all()) {
    Row changed = r;
    t.set(changed, lines::name, "changed");
    t.set(changed, lines::amount, Decimal(2));
  }
}

// How many rows of `t` have the name and the amount.
Int rows_with(const Table& t, const char* name, Decimal amount) {
  Int count = 0;
  for (const Row& r : t.all()) count += r[lines::amount] == amount && r[lines::name] == name ? 1 : 0;
  return count;
}

// A commit inside a transaction that changes megabytes of stored rows: SQLite keeps what the
// nested step changed in a journal of its own, in memory however large it grows. Every row is
// stored.
TEST_F(TablesTest, ACommitThatChangesMegabytesOfRowsInsideATransactionStoresThemAll) {
  Table& t = make_lines();
  constexpr Int rows = 60000;
  for (Int n = 1; n <= rows; ++n) add(t, n, "stored", Decimal(1));
  ASSERT_TRUE(t.commit());
  connections.begin();
  change_every_row(t);
  ASSERT_TRUE(t.commit());
  connections.end();
  EXPECT_EQ(rows_with(t, "changed", Decimal(2)), rows);
}

// A level inside a transaction that changed megabytes of stored rows and is rolled back puts
// every row back as it was stored before the level, however large SQLite's record of the pages
// the level overwrote grew, and the level around it still stores what it committed itself.
TEST_F(TablesTest, ARolledBackLevelThatChangedMegabytesOfRowsPutsEveryRowBack) {
  Table& t = make_lines();
  constexpr Int rows = 60000;
  for (Int n = 1; n <= rows; ++n) add(t, n, "stored", Decimal(1));
  ASSERT_TRUE(t.commit());
  connections.begin();
  add(t, rows + 1, "outer", Decimal(5));
  ASSERT_TRUE(t.commit());
  connections.begin();
  change_every_row(t);
  ASSERT_TRUE(t.commit());
  connections.rollback();
  t.revert();  // the level's changes, pending again after the rollback, are dropped
  connections.end();
  EXPECT_EQ(rows_with(t, "stored", Decimal(1)), rows);
  const std::optional<Row> outer = t.first(lines::NAME, "OUTER");
  ASSERT_TRUE(outer.has_value());
  EXPECT_EQ(t.stored(*outer).value()[lines::amount], Decimal(5));
}

}  // namespace dilna::testing

namespace dilna::testing {
namespace {

// A blank row filled field by field and appended whole is pending as the same row appended
// blank and set field by field would be: its values fitted to the fields, an id of its own,
// nothing pending before the append, and stored by the commit. Only a blank row of the alias
// is filled, and a field the table lacks raises as a write of it does.
TEST_F(TablesTest, ARowFilledBeforeItsAppendIsPendingAsOneSetFieldByField) {
  Table& t = make_lines();
  Row filled = t.blank();
  t.fill(filled, lines::name, Text("a name longer than ten"));
  t.fill(filled, lines::amount, Decimal::from_scaled(12345, 3));
  t.fill(filled, lines::doc, Int{7});
  t.fill(filled, lines::id, Int{999});  // the id field gets a fresh id all the same
  EXPECT_EQ(filled[lines::name], "a name lon");
  EXPECT_EQ(filled[lines::amount], Decimal::from_scaled(1235, 2));
  EXPECT_FALSE(t.changed());
  const Row appended = t.append(filled);

  Row set = t.append();
  t.set(set, lines::name, Text("a name longer than ten"));
  t.set(set, lines::amount, Decimal::from_scaled(12345, 3));
  t.set(set, lines::doc, Int{7});
  EXPECT_GT(appended[lines::id], 0);
  EXPECT_NE(appended[lines::id], 999);
  EXPECT_NE(appended[lines::id], set[lines::id]);
  for (const FieldInfo& field : t.fields()) {
    if (field.name == lines::id.name) continue;
    EXPECT_EQ(appended.value(field.name), set.value(field.name)) << field.name;
  }

  // A text cut at the width just after a blank keeps the blank while pending, as set() leaves
  // it, and is stored without.
  Row cut = t.blank();
  t.fill(cut, lines::name, Text("abcdefghi jk"));
  const Row cut_appended = t.append(cut);
  Row cut_set = t.append();
  t.set(cut_set, lines::name, Text("abcdefghi jk"));
  EXPECT_EQ(cut_set[lines::name], "abcdefghi ");
  EXPECT_EQ(cut_appended[lines::name], "abcdefghi ");
  EXPECT_EQ(t.get(cut_appended.recno()).value()[lines::name], "abcdefghi ");

  ASSERT_TRUE(t.commit());
  EXPECT_EQ(t.stored(cut_appended).value()[lines::name], "abcdefghi");
  EXPECT_EQ(t.stored(appended).value()[lines::name], "a name lon");
  EXPECT_EQ(t.stored(appended).value()[lines::amount], Decimal::from_scaled(1235, 2));

  const auto number = [](auto&& f) {
    try {
      f();
    } catch (const Error& e) {
      return e.number();
    }
    return 0;
  };
  EXPECT_EQ(number([&] {
              Row r = t.blank();
              t.fill(r, Field<Int>{"nope"}, Int{1});
            }),
            error_number::field_missing);
  Row stored = t.first(lines::ID, appended[lines::id]).value();
  EXPECT_EQ(number([&] { t.fill(stored, lines::doc, Int{8}); }), error_number::general);
  Table& other = make_lines("data/other.dbf");
  Row others = other.blank();
  EXPECT_EQ(number([&] { t.fill(others, lines::doc, Int{8}); }), error_number::general);
  EXPECT_FALSE(t.changed());
}

}  // namespace
}  // namespace dilna::testing

namespace dilna::testing {
namespace {

namespace short_lines {
inline constexpr Field<Int> id{"id"};
inline constexpr Field<Text> name{"name", 4};
inline constexpr Field<Int> doc{"doc"};
inline constexpr FieldInfo fields[] = {id, name, doc};
inline constexpr TableDef def{"short_lines", fields, {}, "id"};
}  // namespace short_lines

// A row handed over to its append gives the new row what a copy of it would: each field
// fitted, an id of its own. Whoever else shows the same values (the stored table that was
// walked, a pending change, a row the caller kept) still reads them as they were, and a later
// change of the new row reaches none of them.
TEST_F(TablesTest, ARowHandedOverToItsAppendGivesWhatACopyGives) {
  Table& t = make_lines();
  add(t, 1, "first", Decimal(10));
  add(t, 2, "second", Decimal(20), Date::ymd(2024, 5, 2));
  ASSERT_TRUE(t.commit());
  Table& c = session->create_cursor("c_lines", lines::def);
  Table& shorter = session->create_cursor("c_short", short_lines::def);

  struct Case {
    const char* what;
    std::function<Row()> make;
  };
  const std::vector<Case> cases = {{"a row of a walk of the stored table", [&] { return t.all().all().at(1); }},
                                   {"a row of the table with a change pending",
                                    [&] {
                                      Row r = t.all().all().at(0);
                                      t.set(r, lines::name,
                                            Text("abcdefghi jk"));  // cut after a blank, which stays while pending
                                      return r;
                                    }},
                                   {"a blank row of the table, filled",
                                    [&] {
                                      Row r = t.blank();
                                      t.fill(r, lines::name, Text("abcdefghi jk"));
                                      t.fill(r, lines::amount, Decimal::from_scaled(12345, 3));
                                      return r;
                                    }},
                                   {"a row of other fields", [&] {
                                      Row r = shorter.blank();
                                      shorter.fill(r, short_lines::name, Text("abcd"));
                                      shorter.fill(r, short_lines::doc, Int{9});
                                      return r;
                                    }}};
  for (const Case& test : cases) {
    const Row copied = c.append(test.make());
    Row handed = test.make();
    const Row kept = handed;
    Row made = test.make();
    const Row appended = c.append(std::move(made));
    EXPECT_NE(appended[lines::id], copied[lines::id]) << test.what;
    for (const FieldInfo& field : c.fields()) {
      if (field.name == lines::id.name) continue;
      EXPECT_EQ(appended.value(field.name), copied.value(field.name)) << test.what << ": " << field.name;
    }
    Row shared_append = c.append(std::move(handed));
    c.set(shared_append, lines::doc, Int{77});
    const Row again = test.make();
    for (const FieldInfo& field : c.fields()) {
      if (field.name == lines::id.name || field.name == lines::doc.name) continue;
      EXPECT_EQ(shared_append.value(field.name), copied.value(field.name)) << test.what << ": " << field.name;
    }
    for (const FieldInfo& field : kept.fields())
      EXPECT_EQ(kept.value(field.name), again.value(field.name)) << test.what << ": " << field.name;
  }

  // The stored table kept its rows and the one change pending; the cursor holds the three rows
  // of each case.
  EXPECT_EQ(t.all().all().at(0)[lines::name], "abcdefghi ");
  EXPECT_EQ(t.stored(t.all().all().at(1)).value()[lines::name], "second");
  EXPECT_EQ(t.all().all().at(1)[lines::day], Date::ymd(2024, 5, 2));
  EXPECT_EQ(c.all().all().size(), 3 * cases.size());
  t.revert();
  EXPECT_EQ(t.all().all().at(0)[lines::name], "first");
}

}  // namespace
}  // namespace dilna::testing
