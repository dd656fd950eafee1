#include "tables/merged_walk.h"

#include <fmt/format.h>

#include <algorithm>

#include "tables/store.h"

namespace dilna {

namespace {

constexpr Int appended_order = Int{1} << 62;  // appended rows follow every stored row

// The SELECT of one batch of a walk of this shape.
std::string walk_sql(const Layout& l, const WalkShape& shape) {
  std::string columns = "_recno, _deleted";
  for (const FieldInfo& f : l.fields) columns += ", " + sql_name(f.name);
  std::string key = shape.tag ? sql_name(shape.tag->column) : std::string("''");
  columns += ", " + key;
  std::string where = "1";
  const char* desc = shape.reverse ? " DESC" : "";
  const char* cmp = shape.reverse ? "<" : ">";
  if (shape.tag) {
    where += fmt::format(" AND {} >= ?1", key);
    if (shape.bounded) where += fmt::format(" AND {} < ?2", key);
  }
  if (shape.after) {
    if (shape.tag)
      where += fmt::format(" AND ({0} {1} ?3 OR ({0} = ?3 AND _recno {1} ?4))", key, cmp);
    else
      where += fmt::format(" AND _recno {} ?4", cmp);
  }
  if (shape.hide_deleted) where += " AND _deleted = 0";
  std::string order = shape.tag ? fmt::format("{}{}, _recno{}", key, desc, desc) : fmt::format("_recno{}", desc);
  return fmt::format("SELECT {} FROM {} WHERE {} ORDER BY {} LIMIT ?5", columns, sql_name(l.table), where, order);
}

// The stored row that a walk's statement stands on.
Row stored_row_at(const AliasState& a, const Statement& s, Int rowid) {
  const Layout& l = *a.layout;
  std::vector<Value> values;
  add_column_values(values, s, 2, l.fields);
  return a.make_row(std::move(values), rowid, s.integer(1) != 0);
}

}  // namespace

bool before(std::string_view a_key, Int a_order, std::string_view b_key, Int b_order, bool reverse) {
  if (a_key != b_key) return reverse ? a_key > b_key : a_key < b_key;
  return reverse ? a_order > b_order : a_order < b_order;
}

Int order_of(Int recno) { return recno > 0 ? recno : appended_order - recno; }

MergedSource::MergedSource(AliasState& a, const StoredTag* tag, std::string low, std::string high, bool reverse,
                           std::optional<Position> after, std::size_t first_batch)
    : a_(a),
      tag_(tag),
      low_(std::move(low)),
      high_(std::move(high)),
      reverse_(reverse),
      after_(std::move(after)),
      limit_(first_batch),
      merges_held_(a.walks_merge_held()) {
  if (merges_held_) return;
  a_.settle();  // a cursor whose held rows the store would change is read as stored
  // The pending rows of the range are put in order by their places, which are small and point
  // at the keys the pending rows keep, and only then copied.
  std::vector<Place> places = pending_places();
  std::sort(places.begin(), places.end(),
            [&](const Place& x, const Place& y) { return before(x.key, x.order, y.key, y.order, reverse_); });
  pending_.reserve(places.size());
  for (const Place& place : places)
    pending_.push_back({Position{std::string(place.key), place.order}, a_.row_of(*place.row, place.recno)});
}

std::vector<MergedSource::Place> MergedSource::pending_places() const {
  std::vector<Place> places;
  for (const auto& [recno, p] : a_.pending) {
    if (a_.hidden(p.deleted)) continue;
    const std::string_view key = tag_ ? std::string_view(a_.key_of_pending(*tag_, p)) : std::string_view();
    if (key < low_ || (!high_.empty() && key >= high_)) continue;
    const Int order = order_of(recno);
    if (after_ && !before(after_->key, after_->order, key, order, reverse_)) continue;
    places.push_back({key, order, recno, &p});
  }
  return places;
}

std::vector<Row> MergedSource::next_batch() {
  std::vector<Row> out;
  while (!stored_done_ && !(merges_held_ && a_.walks_merge_held() ? fetch_with_held(out) : fetch(out))) {
  }
  if (stored_done_)
    while (next_ < pending_.size()) out.push_back(std::move(pending_[next_++].second));
  return out;
}

Statement& MergedSource::stored_rows(std::size_t limit) {
  const Layout& l = *a_.layout;
  const WalkShape shape{tag_, !high_.empty(), after_.has_value(), a_.hide_deleted != nullptr && *a_.hide_deleted,
                        reverse_};
  Layout::ReadStatements::Kept& kept = l.read_sql.walks[shape];
  if (kept.sql.empty()) kept.sql = walk_sql(l, shape);
  Statement& s = a_.connection->prepare(kept.sql, kept.place);
  if (tag_) {
    s.bind_blob(1, low_);
    if (!high_.empty()) s.bind_blob(2, high_);
  }
  if (after_) {
    if (tag_) s.bind_blob(3, after_->key);
    s.bind(4, std::min(after_->order, appended_order));
  }
  s.bind(5, static_cast<Int>(limit));
  return s;
}

// Each stored row goes to `out` as it is read. Its key is read where SQLite holds it; only the
// last one read is kept, as the place where the next batch begins.
bool MergedSource::fetch(std::vector<Row>& out) {
  a_.settle();  // what a cursor holds that began unbuffered writing during the walk
  if (a_.layout->fields.empty() || a_.connection == nullptr) {
    stored_done_ = true;
    return false;
  }
  const Layout& l = *a_.layout;
  Statement& s = stored_rows(limit_);
  Reset reset(s);
  std::size_t fetched = 0;
  bool gave = false;
  const int key_column = static_cast<int>(l.fields.size()) + 2;
  while (s.step()) {
    ++fetched;
    ++a_.rows_read;
    const Int rowid = s.integer(0);
    Position& at = after_ ? *after_ : after_.emplace();
    at.key.assign(tag_ ? s.blob_view(key_column) : std::string_view());
    at.order = rowid;
    if (a_.pending.count(rowid) != 0) continue;  // its buffered version is among the pending rows
    while (next_ < pending_.size() && before(pending_[next_].first, at, reverse_))
      out.push_back(std::move(pending_[next_++].second));
    out.push_back(stored_row_at(a_, s, rowid));
    gave = true;
  }
  if (fetched < limit_) stored_done_ = true;
  limit_ = AliasState::walk_batch;
  return gave;
}

// A batch is the next `limit_` rows after the walk's place among the stored rows and the rows
// the cursor holds as they stand now: what storing every held row first and reading the store
// would give, the rows the caller wrote during the last batch among them. A stored row with a
// held change is passed over where it is stored and given where its change puts it, so the
// store is asked for one more row for each.
bool MergedSource::fetch_with_held(std::vector<Row>& out) {
  std::vector<Place> held = pending_places();
  const auto by_place = [&](const Place& x, const Place& y) {
    return before(x.key, x.order, y.key, y.order, reverse_);
  };
  const std::size_t wanted = std::min(limit_, held.size());  // no batch gives more of them
  std::partial_sort(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(wanted), held.end(), by_place);
  held.resize(wanted);
  std::size_t next = 0, given = 0;
  const auto give = [&](std::string_view key, Int order, Row row) {
    Position& at = after_ ? *after_ : after_.emplace();
    at.key.assign(key);
    at.order = order;
    out.push_back(std::move(row));
    ++given;
  };
  const auto give_held_before = [&](std::optional<std::pair<std::string_view, Int>> stored) {
    for (; given < limit_ && next < held.size() &&
           (!stored || before(held[next].key, held[next].order, stored->first, stored->second, reverse_));
         ++next)
      give(held[next].key, held[next].order, a_.row_of(*held[next].row, held[next].recno));
  };
  if (!a_.layout->fields.empty() && a_.connection != nullptr) {
    const Layout& l = *a_.layout;
    const auto changed_stored =
        std::count_if(a_.pending.begin(), a_.pending.end(), [](const auto& entry) { return !entry.second.fresh; });
    Statement& s = stored_rows(limit_ + static_cast<std::size_t>(changed_stored));
    Reset reset(s);
    const int key_column = static_cast<int>(l.fields.size()) + 2;
    while (given < limit_ && s.step()) {
      ++a_.rows_read;
      const Int rowid = s.integer(0);
      if (a_.pending.count(rowid) != 0) continue;  // given where its held change puts it
      const std::string_view key = tag_ ? s.blob_view(key_column) : std::string_view();
      give_held_before(std::pair{key, rowid});
      if (given == limit_) break;
      give(key, rowid, stored_row_at(a_, s, rowid));
    }
  }
  give_held_before(std::nullopt);  // the store has no more rows when the batch is not full
  stored_done_ = given < limit_;
  limit_ = AliasState::walk_batch;
  return given > 0;
}

std::unique_ptr<RowRange::Source> AliasState::source(const StoredTag* tag, std::string low, std::string high,
                                                     bool reverse, std::size_t first_batch) {
  return std::make_unique<MergedSource>(*this, tag, std::move(low), std::move(high), reverse, std::nullopt,
                                        first_batch);
}

}  // namespace dilna
