// Steps of the table layer that fail half-way leave nothing half-done behind them.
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

}  // namespace
}  // namespace dilna::testing
