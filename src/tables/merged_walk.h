#pragma once
// Walks of an alias's rows: the stored rows of a key range, fetched in batches, merged in key
// order with the alias's pending rows, so that every read sees the buffer.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tables/alias_state.h"
#include "tables/row_range.h"

namespace dilna {

// Where a row stands in a walk: its key bytes, then its place in insertion order.
struct Position {
  std::string key;
  Int order = 0;
};

bool before(std::string_view a_key, Int a_order, std::string_view b_key, Int b_order, bool reverse);
inline bool before(const Position& a, const Position& b, bool reverse) {
  return before(a.key, a.order, b.key, b.order, reverse);
}
// A row's place in insertion order: stored rows by record number, appended rows after them all.
Int order_of(Int recno);

// Stored rows of a key range merged with the alias's pending rows.
class MergedSource : public RowRange::Source {
 public:
  MergedSource(AliasState& a, const StoredTag* tag, std::string low, std::string high, bool reverse,
               std::optional<Position> after, std::size_t first_batch = AliasState::walk_batch);
  std::vector<Row> next_batch() override;

 private:
  // A pending row's place in the walk, pointing at the key that the pending row keeps.
  struct Place {
    std::string_view key;
    Int order;
    Int recno;
    const Pending* row;
  };
  // The pending rows of the range after the walk's place, in no order.
  std::vector<Place> pending_places() const;
  // The SELECT of the next `limit` stored rows after the walk's place, bound and ready to step.
  Statement& stored_rows(std::size_t limit);
  // Steps through one batch of stored rows, giving each to `out` after the pending rows that
  // come before it. False when it gave no stored row: those it read all have pending versions.
  bool fetch(std::vector<Row>& out);
  // One batch of an unbuffered cursor's walk, its held rows merged afresh. False when it gave
  // no row.
  bool fetch_with_held(std::vector<Row>& out);

  AliasState& a_;
  const StoredTag* tag_;
  std::string low_, high_;
  bool reverse_;
  std::optional<Position> after_;
  std::size_t limit_;  // rows of the next batch: stored ones, and held ones where they are merged
  std::vector<std::pair<Position, Row>> pending_;
  std::size_t next_ = 0;
  bool stored_done_ = false;
  // An unbuffered cursor's walk merges the rows the cursor holds at each batch instead of
  // storing them first: a bill reads its work cursors while it fills them, and closes or
  // empties them after, so that what they held would have been stored only to be read back and
  // deleted. A walk that began in another mode goes on as it began, reading the store.
  bool merges_held_;
};

}  // namespace dilna
