// Steps of the table layer that fail half-way leave nothing half-done behind them.
#include <functional>

#include "fixture.h"
#include "support/store_faults.h"
#include "tables/store.h"

namespace dilna::testing {
namespace {

// A transaction over two installations whose second connection cannot begin a further level
// (its transaction was aborted, as by a full disk): the begin raises, and the first one has not
// gone a level deeper than the context's count, so the outermost rollback frees both.
TEST_F(TablesTest, ABeginThatFailsOnOneInstallationBeginsOnNone) {
  std::shared_ptr<Installation> other = Installation::create(root / "other");
  Table& first = make_lines();
  Table& second = session->create(root / "other/data/lines.dbf", lines::def,
                                  OpenOptions{.alias = "second", .buffering = Buffering::table_optimistic});
  connections.begin();
  add(first, 1, "a", 1);
  ASSERT_TRUE(first.commit());
  faults(*other).full_disk_at_write = true;
  add(second, 1, "b", 1);
  ASSERT_FALSE(second.commit());
  ASSERT_TRUE(connections.aborted());

  EXPECT_THROW(connections.begin(), Error);
  EXPECT_EQ(connections.level(), 1);
  EXPECT_EQ(connections.to(*installation).level(), 1);
  connections.rollback();
  EXPECT_EQ(connections.level(), 0);
  EXPECT_EQ(connections.to(*installation).level(), 0);
  EXPECT_EQ(connections.to(*other).level(), 0);
  EXPECT_FALSE(installation->gate().held_here());
  // Rolled back with the rest: not stored, and pending again.
  Row a = first.first(lines::NAME, "A").value();
  EXPECT_FALSE(first.stored(a).has_value());
}

// Leaving row buffering stores the row it holds. When the store refuses it, the caller hears of
// it, the alias keeps its mode, and the row keeps its changes for a later try.
TEST_F(TablesTest, LeavingRowBufferingWithARefusedRowRaisesAndKeepsTheRow) {
  Table& t = make_lines("data/servis/lines.dbf", Buffering::row_optimistic);
  add(t, 1, "held", 1);
  faults(*installation).fail_commit_of = "data/servis/lines";
  try {
    t.set_buffering(Buffering::none);
    ADD_FAILURE() << "the refused row was not reported";
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), error_number::update_conflict);
  }
  faults(*installation).fail_commit_of.clear();
  EXPECT_EQ(t.buffering(), Buffering::row_optimistic);
  EXPECT_TRUE(t.changed());
  t.set_buffering(Buffering::none);
  EXPECT_EQ(t.buffering(), Buffering::none);
  EXPECT_FALSE(t.changed());
  EXPECT_EQ(t.stored(*t.first(lines::NAME, "HELD")).value()[lines::amount], Decimal(1));
}

// Every way off a row that row buffering holds stores the row first: another row, another
// buffering mode of either kind. When the store fails (a refused row, a full disk) the move
// raises, the alias keeps its mode and the row its changes; once the fault is gone, the same
// move stores the row.
TEST_F(TablesTest, EveryWayOffAHeldRowThatCannotBeStoredKeepsItForTheNextTry) {
  struct Leave {
    const char* name;
    std::function<void(Table&, Row&)> leave;
    Buffering after;
  };
  const Leave leaves[] = {
      {"to no buffering", [](Table& t, Row&) { t.set_buffering(Buffering::none); }, Buffering::none},
      {"to table buffering", [](Table& t, Row&) { t.set_buffering(Buffering::table_optimistic); },
       Buffering::table_optimistic},
      {"to another row", [](Table& t, Row& other) { t.go(other.recno()); }, Buffering::row_optimistic},
  };
  const std::pair<const char*, std::function<void(Faults&)>> fault_kinds[] = {
      {"refused row", [](Faults& f) { f.fail_commit_of = "data/servis/lines"; }},
      {"full disk", [](Faults& f) { f.full_disk_at_write = true; }},
  };
  int round = 0;
  for (const Leave& l : leaves) {
    for (const auto& [fault, make] : fault_kinds) {
      SCOPED_TRACE(std::string(l.name) + ", " + fault);
      const std::string relative = "data/servis/lines" + std::to_string(++round) + ".dbf";
      Table& t = make_lines(relative, Buffering::none);
      Row other = add(t, 1, "other", 2);
      t.set_buffering(Buffering::row_optimistic);
      Row held = add(t, 1, "held", 1);
      Faults f;
      make(f);
      if (!f.fail_commit_of.empty()) f.fail_commit_of = installation->table_name(path(relative));
      faults(*installation) = f;
      EXPECT_THROW(l.leave(t, other), Error);
      faults(*installation) = Faults{};
      EXPECT_EQ(t.buffering(), Buffering::row_optimistic);
      EXPECT_TRUE(t.changed());
      ASSERT_NO_THROW(l.leave(t, other));
      EXPECT_EQ(t.buffering(), l.after);
      EXPECT_FALSE(t.changed());
      std::optional<Row> stored = t.first(lines::NAME, "HELD");
      ASSERT_TRUE(stored);
      EXPECT_EQ(t.stored(*stored).value()[lines::amount], Decimal(1));
      session->close(t.alias());
    }
  }
}

// A transaction over two installations whose first connection cannot begin a further level:
// nothing began, so each connection stays at the context's depth and its end still commits.
TEST_F(TablesTest, ABeginThatFailsOnTheFirstInstallationLeavesTheOthersAtTheirLevel) {
  std::shared_ptr<Installation> other = Installation::create(root / "other");
  Table& first = make_lines();
  Table& second = session->create(root / "other/data/lines.dbf", lines::def,
                                  OpenOptions{.alias = "second", .buffering = Buffering::table_optimistic});
  connections.begin();
  add(second, 1, "kept", 1);
  ASSERT_TRUE(second.commit());
  faults(*installation).full_disk_at_write = true;
  add(first, 1, "lost", 1);
  ASSERT_FALSE(first.commit());
  first.revert();

  EXPECT_THROW(connections.begin(), Error);
  EXPECT_EQ(connections.level(), 1);
  EXPECT_EQ(connections.to(*installation).level(), 1);
  EXPECT_EQ(connections.to(*other).level(), 1);
  connections.rollback();
  EXPECT_EQ(connections.to(*other).level(), 0);
  EXPECT_FALSE(other->gate().held_here());
  EXPECT_FALSE(installation->gate().held_here());
}

// Rows that a buffered table committed inside a transaction are stored only when the outermost
// level is. When the store gives that level up (a full disk at COMMIT) or the caller rolls it
// back, the rows are back among the table's pending changes, as they were before their commit:
// neither stored nor lost, so that the next commit stores them, or a revert drops them.
TEST_F(TablesTest, RowsCommittedInsideATransactionThatIsRolledBackArePendingAgain) {
  const std::pair<const char*, std::function<void()>> ends[] = {
      {"full disk at COMMIT",
       [this] {
         faults(*installation).full_disk_at_commit = true;
         EXPECT_THROW(connections.end(), Error);
       }},
      {"rolled back", [this] { connections.rollback(); }},
  };
  int round = 0;
  for (const auto& [how, end] : ends) {
    SCOPED_TRACE(how);
    Table& t = make_lines("data/servis/lines" + std::to_string(++round) + ".dbf");
    Row old = add(t, 1, "old", 1);
    ASSERT_TRUE(t.commit());
    connections.begin();
    Row fresh = add(t, 2, "fresh", 5);
    t.set(old, lines::amount, Decimal(7));
    // Flushed row by row, as a step that stores its own rows does.
    ASSERT_TRUE(t.commit_row(fresh));
    ASSERT_TRUE(t.commit_row(old));
    EXPECT_FALSE(t.changed());
    end();
    ASSERT_EQ(connections.level(), 0);

    EXPECT_TRUE(t.changed());
    std::optional<Row> fresh_now = t.first(lines::NAME, "FRESH");
    ASSERT_TRUE(fresh_now);
    EXPECT_FALSE(t.stored(*fresh_now).has_value());
    EXPECT_EQ((*fresh_now)[lines::amount], Decimal(5));
    EXPECT_EQ(t.first(lines::NAME, "OLD").value()[lines::amount], Decimal(7));
    EXPECT_EQ(t.stored(old).value()[lines::amount], Decimal(1));
    // The caller's rows still name them: a change through one joins what is pending.
    t.set(fresh, lines::amount, Decimal(6));
    ASSERT_TRUE(t.commit());
    EXPECT_FALSE(t.changed());
    EXPECT_EQ(t.stored(*t.first(lines::NAME, "FRESH")).value()[lines::amount], Decimal(6));
    EXPECT_EQ(t.stored(old).value()[lines::amount], Decimal(7));
    session->close(t.alias());
  }
}

// A rollback puts back what the levels it undoes committed, and nothing of the levels that stay.
// A row committed at two levels, and changed again after its commit, comes back with every change.
TEST_F(TablesTest, ARolledBackLevelPutsBackOnlyWhatItCommitted) {
  Table& t = make_lines();
  connections.begin();
  Row outer = add(t, 1, "outer", 1);
  ASSERT_TRUE(t.commit());
  connections.begin();
  Row inner = add(t, 1, "inner", 2);
  t.set(outer, lines::amount, Decimal(3));
  ASSERT_TRUE(t.commit());
  t.set(inner, lines::day, Date::ymd(2024, 4, 2));  // pending after the commit
  connections.rollback();
  EXPECT_TRUE(t.changed());
  Row inner_now = t.first(lines::NAME, "INNER").value();
  EXPECT_EQ(inner_now[lines::amount], Decimal(2));
  EXPECT_EQ(inner_now[lines::day], Date::ymd(2024, 4, 2));
  EXPECT_FALSE(t.stored(inner_now).has_value());
  EXPECT_EQ(t.first(lines::NAME, "OUTER").value()[lines::amount], Decimal(3));
  EXPECT_EQ(t.stored(outer).value()[lines::amount], Decimal(1));  // its first commit stays
  connections.end();
  EXPECT_EQ(t.stored(outer).value()[lines::amount], Decimal(1));
  ASSERT_TRUE(t.commit());
  EXPECT_EQ(t.stored(outer).value()[lines::amount], Decimal(3));
  EXPECT_EQ(t.stored(*t.first(lines::NAME, "INNER")).value()[lines::day], Date::ymd(2024, 4, 2));
}

// A step that recorded the host's pending changes before it began can still drop its own after
// a failed COMMIT: the put-back rows are pending again, so restoring the record keeps the host's
// and drops the step's. A revert drops them all.
TEST_F(TablesTest, AfterAFailedCommitARecordOfPendingChangesStillSortsTheHostsFromTheSteps) {
  Table& t = make_lines();
  Row hosts = add(t, 1, "hosts", 1);
  const auto before = t.pending_changes();
  connections.begin();
  add(t, 2, "steps", 2);
  ASSERT_TRUE(t.commit());
  faults(*installation).full_disk_at_commit = true;
  EXPECT_THROW(connections.end(), Error);
  t.restore_pending(*before);
  EXPECT_TRUE(t.first(lines::NAME, "HOSTS").has_value());
  EXPECT_FALSE(t.first(lines::NAME, "STEPS").has_value());
  EXPECT_FALSE(t.stored(hosts).has_value());
  t.revert();
  EXPECT_FALSE(t.changed());
  EXPECT_FALSE(t.first(lines::NAME, "HOSTS").has_value());
}

// A caller's row names an append by its temporary number. When the transaction that stored the
// append is rolled back and the alias does not hold it again (row buffering, or a revert
// between), the row is gone: a later append that the store gives the freed record number is
// another row, and a write through the old row must not land on it.
TEST_F(TablesTest, ARowWhoseStoringWasRolledBackNamesNoLaterRow) {
  const std::pair<const char*, Buffering> modes[] = {
      {"row buffering, rolled back", Buffering::row_optimistic},
      {"table buffering, reverted, rolled back", Buffering::table_optimistic},
  };
  int round = 0;
  for (const auto& [how, mode] : modes) {
    SCOPED_TRACE(how);
    Table& t = make_lines("data/servis/gone" + std::to_string(++round) + ".dbf", mode);
    connections.begin();
    Row gone = add(t, 1, "gone", 1);
    ASSERT_TRUE(t.commit_row(gone));
    if (mode == Buffering::table_optimistic) t.revert();
    connections.rollback();
    Row later = add(t, 2, "later", 2);
    ASSERT_TRUE(t.commit_row(later));
    EXPECT_FALSE(t.get(gone.recno()).has_value());
    EXPECT_THROW(t.set(gone, lines::amount, Decimal(9)), Error);
    t.revert();
    EXPECT_EQ(t.stored(*t.first(lines::NAME, "LATER")).value()[lines::amount], Decimal(2));
    session->close(t.alias());
  }
}

// A pessimistic alias holds the lock of every row it has changed until the change is stored.
// A change that a rolled-back level hands back is pending again, so its row is locked again;
// when another station took the row meanwhile, the commit of the change is refused rather than
// stored over the other's lock.
TEST_F(TablesTest, APessimisticChangeHandedBackByARollbackStoresOnlyUnderItsLock) {
  Table& t = make_lines("data/servis/lines.dbf", Buffering::table_pessimistic);
  Row row = add(t, 1, "a", 1);
  ASSERT_TRUE(t.commit());
  DataSession other_session(connections);
  Table& theirs = other_session.open(path("data/servis/lines.dbf"), OpenOptions{.alias = "theirs"});
  connections.begin();
  t.set(row, lines::amount, Decimal(5));
  EXPECT_FALSE(theirs.lock(row));
  ASSERT_TRUE(t.commit());
  ASSERT_TRUE(theirs.lock(row));  // another station takes the row between the commit and the rollback
  connections.rollback();
  ASSERT_TRUE(t.changed());
  EXPECT_FALSE(t.commit());
  EXPECT_EQ(t.stored(row).value()[lines::amount], Decimal(1));
  theirs.unlock(row);
  EXPECT_TRUE(t.commit());
  EXPECT_EQ(t.stored(row).value()[lines::amount], Decimal(5));
}

// Two tables in one transaction, each with the host's pending rows and a step's: after a failed
// COMMIT each record sorts its own table, and the host's next commit stores only the host's.
TEST_F(TablesTest, AFailedCommitOverTwoTablesGivesEachTableBackTheHostsRowsAlone) {
  Table& first = make_lines("data/servis/first.dbf");
  Table& second = make_lines("data/servis/second.dbf");
  Row stored = add(first, 1, "stored", 1);
  ASSERT_TRUE(first.commit());
  first.set(stored, lines::amount, Decimal(2));  // the host's edit
  add(second, 1, "hosts", 3);                    // the host's append
  const auto first_before = first.pending_changes();
  const auto second_before = second.pending_changes();
  connections.begin();
  first.set(stored, lines::name, "step");  // the step edits the host's row too
  add(first, 2, "steps", 4);
  add(second, 2, "steps", 5);
  ASSERT_TRUE(first.commit());
  ASSERT_TRUE(second.commit());
  faults(*installation).full_disk_at_commit = true;
  EXPECT_THROW(connections.end(), Error);
  first.restore_pending(*first_before);
  second.restore_pending(*second_before);
  ASSERT_TRUE(first.commit());
  ASSERT_TRUE(second.commit());
  EXPECT_EQ(first.stored(stored).value()[lines::amount], Decimal(2));
  EXPECT_EQ(first.stored(stored).value()[lines::name], "stored");
  EXPECT_FALSE(first.first(lines::NAME, "STEPS").has_value());
  EXPECT_TRUE(second.first(lines::NAME, "HOSTS").has_value());
  EXPECT_FALSE(second.first(lines::NAME, "STEPS").has_value());
  Int second_rows = 0;
  for (const Row& r : second.all()) second_rows += r.deleted() ? 0 : 1;
  EXPECT_EQ(second_rows, 1);
}

// A row-buffered alias stores the host's held row as soon as a step moves off it; when the
// step's transaction is then rolled back, the store has lost the change, and restoring the
// host's record gives it back as pending, an append as an append, an edit as an edit. What the
// step wrote itself stays gone.
TEST_F(TablesTest, RestoringARecordGivesBackTheHeldRowThatARolledBackStepStored) {
  Table& t = make_lines("data/servis/lines.dbf", Buffering::row_optimistic);
  Row edited = add(t, 1, "edited", 1);
  ASSERT_TRUE(t.commit());
  t.set(edited, lines::amount, Decimal(5));
  Row held = add(t, 1, "hosts", 2);  // moving off the edited row stores it before the step
  t.go(edited.recno());              // the host holds its edit of the stored row again
  t.set(edited, lines::day, Date::ymd(2024, 5, 1));
  const auto before = t.pending_changes();
  connections.begin();
  add(t, 2, "steps", 4);  // moving off the held row stores it inside the step
  ASSERT_TRUE(t.commit());
  faults(*installation).full_disk_at_commit = true;
  EXPECT_THROW(connections.end(), Error);
  t.restore_pending(*before);
  EXPECT_TRUE(t.changed());
  EXPECT_FALSE(t.first(lines::NAME, "STEPS").has_value());
  t.set(held, lines::amount, Decimal(3));  // the host's row still names it
  ASSERT_TRUE(t.commit());
  const Row now = t.first(lines::NAME, "HOSTS").value();
  EXPECT_EQ(t.stored(now).value()[lines::amount], Decimal(3));
  EXPECT_EQ(t.stored(edited).value()[lines::day], Date::ymd(2024, 5, 1));
  EXPECT_EQ(t.stored(edited).value()[lines::amount], Decimal(5));
  EXPECT_FALSE(t.first(lines::NAME, "STEPS").has_value());
  Int rows = 0;
  for (const Row& r : t.all()) rows += r.deleted() ? 0 : 1;
  EXPECT_EQ(rows, 2);
}

}  // namespace
}  // namespace dilna::testing
