// The host's navigation of an alias: buffering mode, order, filter and a current row that moves
// through the merged rows.
#include <fmt/format.h>

#include "base/error.h"
#include "tables/alias_state.h"
#include "tables/merged_walk.h"

namespace dilna {

// Keeps an alias's current row, order, filter and buffering mode, and moves that row through the
// merged rows. go_top(), go_bottom() and skip() first leave the old row, then call step(), which
// opens a merged walk and returns the first row the filter accepts. land() records the outcome as
// a current row or an end flag, which eof(), bof(), current() and recno() then read.
Buffering Table::buffering() const { return state_->buffering; }

void Table::set_buffering(Buffering mode) {
  AliasState& a = *state_;
  bool table_mode = a.buffering == Buffering::table_optimistic || a.buffering == Buffering::table_pessimistic;
  bool to_table = mode == Buffering::table_optimistic || mode == Buffering::table_pessimistic;
  // Pending changes may pass between the two table modes but not out of them; the check comes
  // before anything is altered.
  if (table_mode && !to_table && !a.pending.empty())
    fail(error_number::general, fmt::format("{} has changes not committed", a.alias));
  a.settle();
  if (!table_mode && a.buffered_row != 0) a.store_held_row();
  a.buffering = mode;
}

void Table::set_order(std::string_view tag_name) {
  if (tag_name.empty()) {
    state_->order.clear();
    return;
  }
  // An unknown tag raises and leaves the old order. The current row stays, and the next skip()
  // works out its position in the new order.
  state_->order = state_->layout->tag_or_raise(tag_name).name;
}

const std::string& Table::order() const { return state_->order; }

void Table::set_filter(std::function<bool(const Row&)> filter) { state_->filter = std::move(filter); }

namespace {

// Moves off the current row: row buffering stores what it held. An unbuffered cursor keeps
// what it holds, which the steps merge.
void leave_row(AliasState& a) {
  if (a.buffered_row != 0 && (a.buffering == Buffering::row_optimistic || a.buffering == Buffering::row_pessimistic))
    a.store_held_row();
}

// The next row in the alias's order and filter after (or before) a position.
std::optional<Row> step(AliasState& a, std::optional<Position> from, bool forward) {
  const StoredTag* tag = a.order.empty() ? nullptr : a.layout->tag(a.order);
  // A descending tag and a step back cancel out: stepping back on a descending tag walks the keys
  // upwards.
  bool reverse = (tag && tag->descending) != !forward;
  RowRange range(std::make_unique<MergedSource>(a, tag, std::string(), std::string(), reverse, std::move(from), 1));
  for (const Row& row : range)
    if (!a.filter || a.filter(row)) return row;
  return std::nullopt;
}

Position position_of(const AliasState& a, const Row& row) {
  const StoredTag* tag = a.order.empty() ? nullptr : a.layout->tag(a.order);
  return {tag ? a.key_of_values(*tag, RowAccess::values(row)) : std::string(), order_of(a.resolve(row.recno()))};
}

void land(AliasState& a, std::optional<Row> row, bool forward) {
  if (row) {
    a.current = std::move(*row);
    a.at_eof = a.at_bof = false;
  } else {
    a.at_eof = forward;
    a.at_bof = !forward;
    // A failed step back keeps the current row, so the first row stays current with at_bof set.
    if (forward) a.current = Row();
  }
}

}  // namespace

void Table::go_top() {
  leave_row(*state_);
  land(*state_, step(*state_, std::nullopt, true), true);
  state_->at_bof = false;
}

void Table::go_bottom() {
  leave_row(*state_);
  // The step goes back but lands as forward, so that finding no row sets at_eof, not at_bof.
  land(*state_, step(*state_, std::nullopt, false), true);
}

void Table::skip(Int count) {
  AliasState& a = *state_;
  leave_row(a);
  bool forward = count >= 0;
  for (Int i = 0; i < (count < 0 ? -count : count); ++i) {
    if (forward && a.at_eof) return;
    // At the end this stays empty, so a step back from there finds the last row.
    std::optional<Position> from;
    if (!a.at_eof && a.current.blank()) {
      // The beginning of a table that was empty: no row is current, and a step on starts at the top.
      if (!forward) return;
    } else if (!a.at_eof) {
      from = position_of(a, a.current);
    }
    auto row = step(a, std::move(from), forward);
    const bool found = row.has_value();
    land(a, std::move(row), forward);
    if (!found) return;
  }
}

void Table::go(Int recno) {
  leave_row(*state_);
  // Order and filter are not consulted here. On failure the current row stays as it was, though a
  // held row may have been stored.
  auto row = state_->buffered_row_of(recno);
  if (!row) fail(error_number::record_out_of_range, fmt::format("record {} is out of range in {}", recno, alias()));
  land(*state_, std::move(row), true);
}

void Table::go_to_found(const std::optional<Row>& found) {
  if (found) {
    go(found->recno());
  } else {
    go_bottom();
    if (!eof()) skip();
  }
}

bool Table::seek_key(const Key& key) {
  AliasState& a = *state_;
  leave_row(a);
  if (a.order.empty()) fail(error_number::tag_missing, fmt::format("{} has no order to seek in", a.alias));
  const StoredTag& t = a.layout->tag_or_raise(a.order);
  std::string low = lookup_bytes(*a.layout, t, key);
  // The walk runs in the tag's own direction, so the first accepted row is the first match in the
  // alias's order.
  RowRange range(std::make_unique<MergedSource>(a, &t, low, successor(low), t.descending, std::nullopt, 1));
  for (const Row& row : range)
    if (!a.filter || a.filter(row)) {
      land(a, row, true);
      return true;
    }
  land(a, std::nullopt, true);
  return false;
}

bool Table::eof() const { return state_->at_eof; }
bool Table::bof() const { return state_->at_bof; }

Row Table::current() const {
  const AliasState& a = *state_;
  if (a.at_eof) return blank();
  // Looked up again by number so that pending changes show; the kept copy serves when that finds
  // nothing.
  return a.buffered_row_of(a.current.recno()).value_or(a.current);
}

Int Table::recno() const { return state_->at_eof ? 0 : state_->resolve(state_->current.recno()); }

void Table::replace(std::string_view field_name, const Value& value) {
  if (state_->at_eof) fail(error_number::general, fmt::format("{} is at its end", alias()));
  Row row = current();
  set_value(row, field_name, value);
  state_->current = row;
}

}  // namespace dilna
