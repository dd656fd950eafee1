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
  // Steps through one batch of stored rows, giving each to `out` after the pending rows that
  // come before it. False when it gave no stored row: those it read all have pending versions.
  bool fetch(std::vector<Row>& out);

  AliasState& a_;
  const StoredTag* tag_;
  std::string low_, high_;
  bool reverse_;
  std::optional<Position> after_;
  std::size_t limit_;  // stored rows of the next batch
  std::vector<std::pair<Position, Row>> pending_;
  std::size_t next_ = 0;
  bool stored_done_ = false;
};

}  // namespace dilna
