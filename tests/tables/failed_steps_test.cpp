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
  EXPECT_FALSE(first.first(lines::NAME, "A").has_value());  // rolled back with the rest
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

}  // namespace
}  // namespace dilna::testing
