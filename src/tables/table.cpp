#include "tables/table.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <utility>

#include "base/error.h"
#include "tables/alias_state.h"
#include "tables/installation.h"
#include "tables/locks.h"
#include "tables/store.h"

namespace dilna {

namespace {

constexpr std::size_t batch_size = AliasState::walk_batch;
constexpr Int appended_order = Int{1} << 62;  // appended rows follow every stored row

struct Position {
  std::string key;
  Int order = 0;
};

bool before(const Position& a, const Position& b, bool reverse) {
  if (a.key != b.key) return reverse ? a.key > b.key : a.key < b.key;
  return reverse ? a.order > b.order : a.order < b.order;
}

Int order_of(Int recno) { return recno > 0 ? recno : appended_order - recno; }

// The SELECT of one batch of a walk of this shape.
std::string walk_sql(const Layout& l, const AliasState::WalkShape& shape) {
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

// Stored rows of a key range merged with the alias's pending rows.
class MergedSource : public RowRange::Source {
 public:
  MergedSource(AliasState& a, const StoredTag* tag, std::string low, std::string high, bool reverse,
               std::optional<Position> after, std::size_t first_batch = batch_size)
      : a_(a),
        tag_(tag),
        low_(std::move(low)),
        high_(std::move(high)),
        reverse_(reverse),
        after_(std::move(after)),
        limit_(first_batch) {
    a_.settle();  // a walk reads the store: a cursor's held rows are stored first
    for (const auto& [recno, p] : a_.pending) {
      if (a_.hidden(p.deleted)) continue;
      Position pos{tag_ ? a_.key_of_pending(*tag_, p) : std::string(), order_of(recno)};
      if (pos.key < low_ || (!high_.empty() && pos.key >= high_)) continue;
      if (after_ && !before(*after_, pos, reverse_)) continue;
      pending_.push_back({pos, a_.row_of(p, recno)});
    }
    std::sort(pending_.begin(), pending_.end(),
              [&](const auto& x, const auto& y) { return before(x.first, y.first, reverse_); });
  }

  std::vector<Row> next_batch() override {
    std::vector<std::pair<Position, Row>> stored;
    while (!stored_done_ && stored.empty()) fetch(stored);
    std::vector<Row> out;
    for (auto& [pos, row] : stored) {
      while (next_ < pending_.size() && before(pending_[next_].first, pos, reverse_))
        out.push_back(std::move(pending_[next_++].second));
      out.push_back(std::move(row));
    }
    if (stored_done_)
      while (next_ < pending_.size()) out.push_back(std::move(pending_[next_++].second));
    return out;
  }

 private:
  void fetch(std::vector<std::pair<Position, Row>>& out) {
    a_.settle();  // and so are those that its caller wrote during the walk
    if (a_.layout->fields.empty() || a_.connection == nullptr) {
      stored_done_ = true;
      return;
    }
    const Layout& l = *a_.layout;
    const AliasState::WalkShape shape{tag_, !high_.empty(), after_.has_value(),
                                      a_.hide_deleted != nullptr && *a_.hide_deleted, reverse_};
    std::string& sql = a_.walk_sql[shape];
    if (sql.empty()) sql = walk_sql(l, shape);
    Statement& s = a_.connection->prepare(sql);
    Reset reset(s);
    if (tag_) {
      s.bind_blob(1, low_);
      if (!high_.empty()) s.bind_blob(2, high_);
    }
    if (after_) {
      if (tag_) s.bind_blob(3, after_->key);
      s.bind(4, std::min(after_->order, appended_order));
    }
    s.bind(5, static_cast<Int>(limit_));
    std::size_t fetched = 0;
    int key_column = static_cast<int>(l.fields.size()) + 2;
    while (s.step()) {
      ++fetched;
      ++a_.rows_read;
      Int rowid = s.integer(0);
      Position pos{tag_ ? s.blob(key_column) : std::string(), rowid};
      after_ = pos;
      if (a_.pending.count(rowid) != 0) continue;  // its buffered version is among the pending rows
      std::vector<Value> values;
      values.reserve(l.fields.size());
      for (std::size_t i = 0; i < l.fields.size(); ++i)
        values.push_back(column_value(s, static_cast<int>(i) + 2, l.fields[i]));
      out.push_back({pos, a_.make_row(std::move(values), rowid, s.integer(1) != 0)});
    }
    if (fetched < limit_) stored_done_ = true;
    limit_ = batch_size;
  }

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

// Thrown inside a commit for an expected refusal, caught by the commit itself.
struct Refused {};

constexpr std::size_t max_rows_per_insert = 32;
constexpr std::size_t max_bound_values = 30000;  // below SQLite's limit of values in one statement

// INSERT of `rows` appended rows, each its deleted mark, fields and key columns in turn;
// with `recno`, each row's record number first.
std::string insert_sql(const Layout& l, std::size_t rows, bool recno = false) {
  std::string columns = recno ? "_recno, _deleted" : "_deleted", one = recno ? "(?, ?" : "(?";
  for (const FieldInfo& f : l.fields) {
    columns += ", " + sql_name(f.name);
    one += ", ?";
  }
  for (const StoredTag& t : l.tags) {
    columns += ", " + sql_name(t.column);
    one += ", ?";
  }
  one += ")";
  std::string values = one;
  for (std::size_t r = 1; r < rows; ++r) values += ", " + one;
  return fmt::format("INSERT INTO {} ({}) VALUES {}", sql_name(l.table), columns, values);
}

// Whether a key is made of any of the changed fields: the others' stored keys stay true.
bool over_changed(const StoredTag& tag, const std::vector<bool>& changed) {
  return std::any_of(tag.parts.begin(), tag.parts.end(),
                     [&](const StoredPart& part) { return changed[static_cast<std::size_t>(part.field)]; });
}

}  // namespace

// ---- AliasState

// The UPDATE of the deleted mark, the changed fields and the keys over them. Each value has
// a fixed number: the field's place plus two, then the keys in tag order, then the record
// number; numbers that a statement leaves out are simply not bound.
const std::string& AliasState::update_sql_for(const std::vector<bool>& changed) {
  std::string& sql = update_sql[changed];
  if (!sql.empty()) return sql;
  const Layout& l = *layout;
  std::string sets = "_deleted = ?1";
  for (std::size_t i = 0; i < l.fields.size(); ++i)
    if (changed[i]) sets += fmt::format(", {} = ?{}", sql_name(l.fields[i].name), i + 2);
  std::size_t key_index = l.fields.size() + 2;
  for (const StoredTag& t : l.tags)
    if (over_changed(t, changed)) sets += fmt::format(", {} = ?{}", sql_name(t.column), key_index++);
  sql =
      fmt::format("UPDATE {} SET {} WHERE _recno = ?{}", sql_name(l.table), sets, l.fields.size() + 2 + l.tags.size());
  return sql;
}

const std::string& AliasState::insert_sql_for(std::size_t rows, bool with_recno) {
  std::string& sql = insert_sql[{rows, with_recno}];
  if (sql.empty()) sql = dilna::insert_sql(*layout, rows, with_recno);
  return sql;
}

// Rows go in by statements of several rows each: one statement's work (its record-number
// counter among it) is shared by the rows. Record numbers grow in the order the rows are
// inserted, one by one, so the last one gives the rows' in turn. Each statement takes a power
// of two of rows (27 go in as 16, 8, 2 and 1), so that a table needs a handful of them however
// many rows its commits bring: one per count would keep up to 32 statements of hundreds of
// values each per table in the connection.
std::vector<Int> AliasState::insert_rows(const std::vector<Int>& recnos, bool with_recno) {
  const Layout& l = *layout;
  std::vector<Int> stored;
  stored.reserve(recnos.size());
  const std::size_t per_row = (with_recno ? 2 : 1) + l.fields.size() + l.tags.size();
  const std::size_t chunk = std::max<std::size_t>(1, std::min(max_rows_per_insert, max_bound_values / per_row));
  for (std::size_t first = 0, count = 0; first < recnos.size(); first += count) {
    count = std::bit_floor(std::min(chunk, recnos.size() - first));
    Statement& s = connection->prepare(insert_sql_for(count, with_recno));
    Reset reset(s);
    int i = 1;
    for (std::size_t k = first; k < first + count; ++k) {
      const Pending& p = pending.at(recnos[k]);
      if (with_recno) s.bind(i++, recnos[k]);
      s.bind(i++, Int{p.deleted ? 1 : 0});
      for (std::size_t f = 0; f < l.fields.size(); ++f) bind_value(s, i++, l.fields[f], p.values[f]);
      // The pending row keeps its keys until it is stored.
      for (const StoredTag& t : l.tags) s.bind_blob_in_place(i++, key_of_pending(t, p));
    }
    s.run();
    if (connection->last_changes() != static_cast<long long>(count))
      fail(error_number::general, fmt::format("{} rows of {} were not stored", count, alias));
    // Under the write gate nobody else inserts, and one statement gives its rows the record
    // numbers after the largest one in turn: the last row's number tells every row's.
    const Int last = connection->last_rowid();
    for (std::size_t k = 0; k < count; ++k)
      stored.push_back(with_recno ? recnos[first + k] : last - static_cast<Int>(count - 1 - k));
  }
  return stored;
}

Int AliasState::resolve(Int recno) const {
  if (recno >= 0) return recno;
  const auto index = static_cast<std::size_t>(-recno - 1);
  return index < committed.size() && committed[index] != 0 ? committed[index] : recno;
}

Row AliasState::make_row(std::vector<Value> values, Int recno, bool deleted) const {
  return RowAccess::make(layout, std::move(values), recno, deleted);
}

Row AliasState::row_of(const Pending& p, Int recno) const {
  Row row = make_row(p.values, recno, p.deleted);
  RowAccess::set_version(row, p.version);
  return row;
}

// Versions are counted for the whole process, so that no row of another alias, or of a
// pending row since dropped, can pass for one that shows this one.
void AliasState::note_change(Pending& p) {
  static std::atomic<std::uint64_t> last_version{0};
  p.version = last_version.fetch_add(1, std::memory_order_relaxed) + 1;
}

bool AliasState::shows(const Row& row, const Pending& p) const {
  return RowAccess::version(row) == p.version && RowAccess::layout(row) == layout.get() &&
         RowAccess::values(row).size() == p.values.size();
}

void AliasState::refresh(Row& row, const Pending& p, Int recno, bool showed, std::optional<std::size_t> field) const {
  if (showed) {
    if (field) RowAccess::values(row)[*field] = p.values[*field];
  } else if (RowAccess::layout(row) == layout.get()) {
    RowAccess::values(row) = p.values;  // assigning in place keeps the row's storage
  } else {
    row = make_row(p.values, recno, p.deleted);
  }
  RowAccess::set_recno(row, recno);
  RowAccess::set_deleted(row, p.deleted);
  RowAccess::set_version(row, p.version);
}

namespace {

// The count of rows that a connection has changed, and whether a change of it is final: a
// cursor's row kept from its last write is the stored one only while both hold.
long long changes_of(Connection& connection) { return connection.total_changes(); }
bool nothing_to_undo(Connection& connection) { return connection.level() == 0 && !connection.in_sql_transaction(); }

}  // namespace

std::optional<Row> AliasState::stored_row(Int rowid) const {
  if (rowid <= 0) return std::nullopt;
  if (last_written && last_written->rowid == rowid) {
    if (nothing_to_undo(*connection) && changes_of(*connection) == last_written->changes)
      return make_row(last_written->values, rowid, last_written->deleted);
    last_written.reset();
  }
  if (select_sql.empty()) {
    std::string columns = "_deleted";
    for (const FieldInfo& f : layout->fields) columns += ", " + sql_name(f.name);
    select_sql = fmt::format("SELECT {} FROM {} WHERE _recno = ?1", columns, sql_name(layout->table));
  }
  Statement& s = connection->prepare(select_sql);
  Reset reset(s);
  s.bind(1, rowid);
  if (!s.step()) return std::nullopt;
  std::vector<Value> values;
  values.reserve(layout->fields.size());
  for (std::size_t i = 0; i < layout->fields.size(); ++i)
    values.push_back(column_value(s, static_cast<int>(i) + 1, layout->fields[i]));
  return make_row(std::move(values), rowid, s.integer(0) != 0);
}

std::optional<Row> AliasState::buffered_row_of(Int recno) const {
  recno = resolve(recno);
  auto it = pending.find(recno);
  if (it != pending.end()) return row_of(it->second, recno);
  return stored_row(recno);
}

std::unique_ptr<RowRange::Source> AliasState::source(const StoredTag* tag, std::string low, std::string high,
                                                     bool reverse, std::size_t first_batch) {
  return std::make_unique<MergedSource>(*this, tag, std::move(low), std::move(high), reverse, std::nullopt,
                                        first_batch);
}

Pending& AliasState::pending_for(const Row& row) {
  Int recno = resolve(row.recno());
  if (row.blank() || RowAccess::layout(row) == nullptr) fail(error_number::general, "no row to change (end of table)");
  auto it = pending.find(recno);
  if (it != pending.end()) return it->second;
  std::optional<Row> stored = stored_row(recno);
  if (!stored) fail(error_number::record_out_of_range, fmt::format("record {} is not in {}", recno, alias));
  if (buffering == Buffering::row_pessimistic || buffering == Buffering::table_pessimistic) {
    if (locks && !locks->try_lock(LockFile::offset_of(fmt::format("{}#{}", layout->table, recno)), true))
      fail(error_number::record_in_use, fmt::format("record {} of {} is in use by another", recno, alias));
  }
  Pending p;
  p.rowid = recno;
  p.values = std::move(RowAccess::values(*stored));
  p.original = p.values;
  p.changed.assign(p.values.size(), false);
  p.deleted = p.was_deleted = stored->deleted();
  note_change(p);
  return pending.emplace(recno, std::move(p)).first->second;
}

void AliasState::before_write(Int recno) {
  if (buffering == Buffering::none && installation && connection->aborted())
    fail(error_number::disk_full, "the transaction was aborted; roll it back first");
  bool row_mode = buffering == Buffering::row_pessimistic || buffering == Buffering::row_optimistic || defers_writes();
  if (row_mode && buffered_row != 0 && resolve(buffered_row) != resolve(recno) && !held_fresh(buffered_row))
    store_held_row();
}

void AliasState::store_held_row() {
  const Int held_as = buffered_row;
  const Int held = resolve(held_as);
  buffered_row = 0;
  if (commit_rows(CommitMode::force, held)) return;
  buffered_row = held_as;
  fail(refused_with, fmt::format("the changes of record {} of {} could not be stored", held, alias));
}

Int AliasState::after_write(Int recno) {
  recno = resolve(recno);
  if (defers_writes()) {
    buffered_row = recno;
  } else if (buffering == Buffering::none) {
    if (!commit_rows(CommitMode::force, recno)) {
      pending.erase(recno);
      fail(refused_with, fmt::format("record {} of {} could not be stored", recno, alias));
    }
    return recno < 0 ? stored_at_once : recno;
  }
  if (buffering == Buffering::row_pessimistic || buffering == Buffering::row_optimistic) buffered_row = recno;
  return recno;
}

void AliasState::remember_append(Int recno, Int rowid) {
  // An append that is stored at once leaves the table with its rowid: no caller ever holds
  // its temporary number, so remembering it would only cost memory on every append of the
  // alias's life (a work cursor that is emptied and filled again for each order).
  if (buffering == Buffering::none) {
    stored_at_once = rowid;
    return;
  }
  const auto index = static_cast<std::size_t>(-recno - 1);
  if (committed.size() <= index) committed.resize(index + 1, 0);
  committed[index] = rowid;
}

bool AliasState::held_fresh(Int recno) const {
  auto it = pending.find(recno);
  return it != pending.end() && it->second.fresh;
}

void AliasState::settle() {
  if (!defers_writes() || pending.empty()) return;
  const Int held = buffered_row;
  buffered_row = 0;
  if (!commit_rows(CommitMode::force, std::nullopt))
    fail(refused_with, fmt::format("record {} of {} could not be stored", held, alias));
}

void AliasState::forget_held_rows() {
  if (!defers_writes()) return;
  std::optional<Int> last_fresh;
  for (const auto& [recno, p] : pending)
    if (p.fresh) last_fresh = recno;  // the map runs in record-number order
  std::erase_if(pending, [&](const auto& entry) { return entry.first != last_fresh; });
  buffered_row = last_fresh.value_or(0);
}

AliasState::CommitBatch AliasState::split_pending(std::optional<Int> only) const {
  CommitBatch batch;
  for (const auto& [recno, p] : pending) {
    if (only && recno != *only) continue;
    (recno < 0 ? batch.appends : p.fresh ? batch.fresh_rows : batch.edits).push_back(recno);
  }
  std::sort(batch.appends.begin(), batch.appends.end(), std::greater<>());  // -1, -2, ...: in appending order
  return batch;
}

bool AliasState::refused_before_writing() {
  refused_with = error_number::update_conflict;
  if (!installation) return false;
  if (installation->world().refuses_commit_of(layout->table)) return true;
  try {
    connection->check_writable();
  } catch (const Error& e) {
    if (e.number() != error_number::disk_full) throw;
    refused_with = e.number();
    return true;
  }
  return false;
}

// The stored row is read when the commit compares with it, or when a key joins a changed field
// with one that another station may have changed meanwhile. A cursor is its alias's alone: the
// row as buffered is the row as stored, with the changes.
AliasState::EditOutcome AliasState::store_edit(Int rowid, CommitMode mode, std::vector<Value>& merged) {
  Pending& p = pending.at(rowid);
  const Layout& l = *layout;
  if (buffering != Buffering::row_pessimistic && buffering != Buffering::table_pessimistic && locks &&
      !locks->try_lock(LockFile::offset_of(fmt::format("{}#{}", l.table, rowid)), true))
    return EditOutcome::locked;
  const bool reads_stored = mode == CommitMode::detect_conflicts ||
                            (!cursor && std::any_of(l.tags.begin(), l.tags.end(),
                                                    [&](const StoredTag& t) { return over_changed(t, p.changed); }));
  merged.clear();
  if (reads_stored) {
    std::optional<Row> stored = stored_row(rowid);
    if (!stored) return EditOutcome::gone;
    merged = std::move(RowAccess::values(*stored));
    if (mode == CommitMode::detect_conflicts) {
      if (stored->deleted() != p.was_deleted) return EditOutcome::changed_meanwhile;
      for (std::size_t i = 0; i < merged.size(); ++i)
        if (p.changed[i] && !(merged[i] == p.original[i])) return EditOutcome::changed_meanwhile;
    }
    for (std::size_t i = 0; i < merged.size(); ++i)
      if (p.changed[i]) merged[i] = p.values[i];
  }
  update_row(rowid, p, reads_stored ? merged : p.values);  // only its changed fields are written
  if (connection->last_changes() == 0) return EditOutcome::gone;
  if (!p.changed.empty() && buffering != Buffering::row_pessimistic && buffering != Buffering::table_pessimistic)
    release_write_lock(rowid);
  return EditOutcome::stored;
}

void AliasState::update_row(Int rowid, const Pending& p, const std::vector<Value>& now) {
  const Layout& l = *layout;
  Statement& s = connection->prepare(update_sql_for(p.changed));
  Reset reset(s);
  s.bind(1, Int{p.deleted ? 1 : 0});
  for (std::size_t i = 0; i < now.size(); ++i)
    if (p.changed[i]) bind_value(s, static_cast<int>(i) + 2, l.fields[i], now[i]);
  std::size_t key_index = now.size() + 2;
  for (const StoredTag& t : l.tags)
    if (over_changed(t, p.changed)) s.bind_blob(static_cast<int>(key_index++), key_bytes(l, t, now));
  s.bind(static_cast<int>(now.size() + 2 + l.tags.size()), rowid);
  s.run();
}

std::vector<Int> AliasState::write_batch(const CommitBatch& batch, CommitMode mode,
                                         std::optional<WrittenRow>& written) {
  const bool keep_written = cursor && batch.size() == 1;
  insert_rows(batch.fresh_rows, true);
  std::vector<Value> merged;
  for (Int rowid : batch.edits) {
    if (store_edit(rowid, mode, merged) != EditOutcome::stored) throw Refused{};
    const Pending& p = pending.at(rowid);
    if (keep_written) written = WrittenRow{rowid, merged.empty() ? p.values : merged, p.deleted, 0};
  }
  return insert_rows(batch.appends, false);
}

bool AliasState::refusal_of_failure(bool outer) {
  try {
    throw;
  } catch (const Refused&) {
    return false;
  } catch (const Error& e) {
    if (e.number() != error_number::disk_full && e.number() != error_number::file_in_use) throw;
    if (!outer && e.number() == error_number::disk_full) connection->mark_aborted();
    refused_with = e.number();
    return false;
  }
}

void AliasState::settle_committed(const CommitBatch& batch, const std::vector<Int>& new_rowids,
                                  std::optional<WrittenRow> written, std::optional<Int> only) {
  for (Int rowid : batch.edits) {
    if (buffering == Buffering::row_pessimistic || buffering == Buffering::table_pessimistic) release_write_lock(rowid);
    let_go(rowid, rowid);
  }
  if (cursor && batch.size() == 1 && batch.edits.empty()) {
    Pending& p = pending.at(batch.fresh_rows.empty() ? batch.appends.front() : batch.fresh_rows.front());
    written = WrittenRow{batch.fresh_rows.empty() ? new_rowids.front() : batch.fresh_rows.front(), std::move(p.values),
                         p.deleted, 0};
  }
  for (Int rowid : batch.fresh_rows) pending.erase(rowid);
  if (written && nothing_to_undo(*connection)) {
    written->changes = changes_of(*connection);
    last_written = std::move(written);
  }
  if (cursor && !new_rowids.empty())
    next_cursor_recno = std::max(next_cursor_recno, *std::max_element(new_rowids.begin(), new_rowids.end()) + 1);
  for (std::size_t i = 0; i < batch.appends.size(); ++i) {
    remember_append(batch.appends[i], new_rowids[i]);
    if (current.recno() == batch.appends[i]) RowAccess::set_recno(current, new_rowids[i]);
    let_go(batch.appends[i], new_rowids[i]);
  }
  if (only ? resolve(buffered_row) == resolve(*only) : true) buffered_row = 0;
  if (!current.blank()) RowAccess::set_recno(current, resolve(current.recno()));
}

void AliasState::let_go(Int recno, Int rowid) {
  auto it = pending.find(recno);
  if (installation != nullptr && table_buffered() && connection->level() > 0) {
    if (!committed_inside) committed_inside = std::make_shared<CommittedInside>(*this);
    if (!std::exchange(committed_inside->told, true)) connection->tell_how_levels_end(committed_inside);
    committed_inside->entries.push_back({connection->level(), rowid, std::move(it->second)});
  }
  pending.erase(it);
}

void AliasState::put_back(CommittedInside::Entry entry) {
  if (!table_buffered()) return;  // the alias holds no changes any more
  Pending& p = entry.change;
  const bool appended = p.seq != 0;
  const Int recno = appended ? -p.seq : entry.rowid;
  if (auto later = pending.find(entry.rowid); later != pending.end()) {
    p.values = std::move(later->second.values);
    p.deleted = later->second.deleted;
    for (std::size_t i = 0; i < p.changed.size(); ++i) p.changed[i] = p.changed[i] || later->second.changed[i];
    pending.erase(later);
    if (appended) release_write_lock(entry.rowid);  // that row is not stored any more
  } else if (!appended && buffering == Buffering::table_pessimistic && locks) {
    // The commit let go of the row's lock; the changes held again hold it again where they can.
    locks->try_lock(LockFile::offset_of(fmt::format("{}#{}", layout->table, entry.rowid)), true);
  }
  if (appended) {
    committed[static_cast<std::size_t>(p.seq - 1)] = 0;  // callers' rows name it by its sequence again
    if (current.recno() == entry.rowid) RowAccess::set_recno(current, recno);
  }
  p.keys.clear();
  note_change(p);
  pending.insert_or_assign(recno, std::move(p));
}

void CommittedInside::level_stored(int level) {
  if (level == 1) {
    entries.clear();
    told = false;
    return;
  }
  for (Entry& entry : entries)
    if (entry.level == level) entry.level = level - 1;
}

// Levels only grow towards the end of the entries, so the rolled-back ones are the last.
void CommittedInside::level_rolled_back(int level) {
  while (!entries.empty() && entries.back().level >= level) {
    Entry entry = std::move(entries.back());
    entries.pop_back();
    alias.put_back(std::move(entry));
  }
  if (level == 1) told = false;
}

// A commit checks what it can before the first write, writes the whole batch in one level of
// the transaction under the write gate, and only then settles the buffer: a refusal anywhere
// leaves every change pending.
bool AliasState::commit_rows(CommitMode mode, std::optional<Int> only) {
  const CommitBatch batch = split_pending(only);
  if (batch.size() == 0) return true;
  if (refused_before_writing()) return false;
  std::optional<WriteGate::Hold> gate;
  if (installation) gate.emplace(installation->gate());
  SqlTransaction transaction(*connection);
  std::optional<WrittenRow> written;  // a cursor's one row, as this commit leaves it
  std::vector<Int> new_rowids;
  try {
    new_rowids = write_batch(batch, mode, written);
    transaction.commit();
  } catch (...) {
    transaction.rollback();
    return refusal_of_failure(transaction.outermost());
  }
  settle_committed(batch, new_rowids, std::move(written), only);
  return true;
}

// ---- Table

Table::Table(std::unique_ptr<AliasState> state) : state_(std::move(state)) {}
Table::~Table() = default;

const std::string& Table::alias() const { return state_->alias; }
const std::string& Table::name() const { return state_->layout->table; }
const std::string& Table::database() const { return state_->database; }
bool Table::exclusive() const { return state_->exclusive; }
bool Table::is_cursor() const { return state_->cursor; }
std::span<const FieldInfo> Table::fields() const { return state_->layout->fields; }
bool Table::has(const FieldInfo& field) const { return state_->layout->index_of(field.name) >= 0; }
bool Table::has_tag(std::string_view tag_name) const { return state_->layout->tag(tag_name) != nullptr; }

// A walk reads the store, so its source stores a cursor's held rows first (the state is the
// table's own, not part of what a const caller sees).
namespace {

RowRange key_range(AliasState& a, const Tag& tag, const Key& key, std::size_t first_batch) {
  const StoredTag& t = a.layout->tag_or_raise(tag.name);
  std::string low = lookup_bytes(*a.layout, t, key);
  std::string high = successor(low);
  bool reverse = tag.descending || t.descending;
  return RowRange(a.source(&t, std::move(low), std::move(high), reverse, first_batch));
}

RowRange range_from(AliasState& a, const Tag& tag, const Key& key, std::size_t first_batch) {
  const StoredTag& t = a.layout->tag_or_raise(tag.name);
  std::string low = lookup_bytes(*a.layout, t, key);
  bool reverse = tag.descending || t.descending;
  return reverse ? RowRange(a.source(&t, std::string(), successor(low), true, first_batch))
                 : RowRange(a.source(&t, low, std::string(), false, first_batch));
}

}  // namespace

RowRange Table::find_key(const Tag& tag, const Key& key) const {
  return key_range(*state_, tag, key, AliasState::walk_batch);
}

RowRange Table::all(const Tag& tag) const {
  const StoredTag& t = state_->layout->tag_or_raise(tag.name);
  return RowRange(state_->source(&t, std::string(), std::string(), tag.descending || t.descending));
}

RowRange Table::all() const { return RowRange(state_->source(nullptr, std::string(), std::string(), false)); }

std::optional<Row> Table::first_key(const Tag& tag, const Key& key) const {
  return key_range(*state_, tag, key, 1).first();
}

RowRange Table::from_key(const Tag& tag, const Key& key) const {
  return range_from(*state_, tag, key, AliasState::walk_batch);
}

std::optional<Row> Table::nearest_key(const Tag& tag, const Key& key) const {
  return range_from(*state_, tag, key, 1).first();
}

Int Table::rows_read() const { return state_->rows_read; }

std::optional<Row> Table::get(Int recno) const { return state_->buffered_row_of(recno); }

std::vector<Value> Table::key_of(const Row& row, const Tag& tag) const {
  const StoredTag& t = state_->layout->tag_or_raise(tag.name);
  std::vector<Value> values;
  for (const FieldInfo& f : state_->layout->fields) values.push_back(fitted(f, row.value(f.name)));
  return key_values(*state_->layout, t, values);
}

std::optional<Row> Table::stored(const Row& row) const {
  state_->settle();
  return state_->stored_row(state_->resolve(row.recno()));
}

Row Table::blank() const {
  std::vector<Value> values;
  values.reserve(state_->layout->fields.size());
  for (const FieldInfo& f : state_->layout->fields) values.push_back(empty_value(f.kind));
  return state_->make_row(std::move(values), 0, false);
}

Row Table::append() { return append(Row()); }

Row Table::append(const Row& from) {
  AliasState& a = *state_;
  // A deferred append takes the record number it will be stored under, as an unbuffered
  // write has it at once.
  Int recno = a.defers_writes() ? a.next_cursor_recno : -a.next_seq;
  a.before_write(recno);
  Pending p;
  if (a.defers_writes()) {
    p.rowid = a.next_cursor_recno++;
    p.fresh = true;
  } else {
    p.seq = a.next_seq++;
  }
  const Layout& l = *a.layout;
  p.values.reserve(l.fields.size());
  for (const FieldInfo& f : l.fields)
    p.values.push_back(from.has(f.name) ? fitted(f, from.value(f.name)) : empty_value(f.kind));
  p.changed.assign(p.values.size(), true);
  if (l.id_field >= 0) {
    Int id = 0;
    if (a.cursor) {
      id = (*a.cursor_ids)++;
    } else {
      std::string column = sql_name(l.fields[static_cast<std::size_t>(l.id_field)].name);
      Connection& c = *a.connection;
      id = a.installation->next_id(l.table, [&]() -> Int {
        Statement& s = c.prepare(fmt::format("SELECT max({}) FROM {}", column, sql_name(l.table)));
        Reset reset(s);
        return s.step() ? s.integer(0) : 0;
      });
    }
    p.values[static_cast<std::size_t>(l.id_field)] = fitted(l.fields[static_cast<std::size_t>(l.id_field)], Value(id));
  }
  AliasState::note_change(p);
  Row row = a.row_of(p, recno);
  a.pending.emplace(recno, std::move(p));
  RowAccess::set_recno(row, a.after_write(recno));
  return row;
}

void Table::set_value(Row& row, std::string_view field_name, const Value& value) {
  AliasState& a = *state_;
  int i = a.layout->index_of(field_name);
  if (i < 0) fail(error_number::field_missing, fmt::format("{} has no field {}", a.alias, field_name));
  Value fit = fitted(a.layout->fields[static_cast<std::size_t>(i)], value);
  a.before_write(row.recno());
  Pending& p = a.pending_for(row);
  const bool showed = a.shows(row, p);
  p.values[static_cast<std::size_t>(i)] = std::move(fit);
  p.keys.clear();
  p.changed[static_cast<std::size_t>(i)] = true;
  AliasState::note_change(p);
  Int recno = a.resolve(row.recno());
  a.refresh(row, p, recno, showed, static_cast<std::size_t>(i));
  a.after_write(recno);
}

void Table::copy_fields(Row& row, const Row& from) {
  const Layout& l = *state_->layout;
  for (std::size_t i = 0; i < l.fields.size(); ++i)
    if (static_cast<int>(i) != l.id_field && from.has(l.fields[i].name))
      set_value(row, l.fields[i].name, from.value(l.fields[i].name));
}

namespace {

// Puts the deleted mark on or off, as a write like any other: buffered, locked and stored
// by the alias's mode.
void mark_deleted(AliasState& a, Row& row, bool deleted) {
  a.before_write(row.recno());
  Pending& p = a.pending_for(row);
  const bool showed = a.shows(row, p);
  p.deleted = deleted;
  AliasState::note_change(p);
  Int recno = a.resolve(row.recno());
  a.refresh(row, p, recno, showed, std::nullopt);
  a.after_write(recno);
}

}  // namespace

void Table::remove(Row& row) { mark_deleted(*state_, row, true); }

void Table::recall(Row& row) { mark_deleted(*state_, row, false); }

bool Table::commit(CommitMode mode) { return state_->commit_rows(mode, std::nullopt); }

int Table::refusal() const { return state_->refused_with; }

Installation* Table::installation() const { return state_->installation; }
bool Table::hides_deleted() const { return state_->hide_deleted != nullptr && *state_->hide_deleted; }
const FieldInfo& Table::key_field(std::string_view tag_name) const {
  const StoredTag& tag = state_->layout->tag_or_raise(tag_name);
  return state_->layout->fields[static_cast<std::size_t>(tag.parts.front().field)];
}

bool Table::commit_row(const Row& row, CommitMode mode) {
  if (row.blank()) return true;
  return state_->commit_rows(mode, state_->resolve(row.recno()));
}

void Table::revert() {
  AliasState& a = *state_;
  a.settle();  // an unbuffered cursor's changes count as written: nothing of them is reverted
  for (const auto& [recno, p] : a.pending)
    if (recno > 0) a.release_write_lock(recno);
  a.pending.clear();
  a.buffered_row = 0;
  // What the alias committed inside an open transaction goes as well: a rollback brings back
  // nothing that a revert dropped.
  if (a.committed_inside) a.committed_inside->entries.clear();
}

bool Table::changed() const { return !state_->defers_writes() && !state_->pending.empty(); }

struct Table::PendingChanges {
  std::map<Int, Pending> rows;
  Int buffered_row = 0;
};

std::shared_ptr<const Table::PendingChanges> Table::pending_changes() const {
  const AliasState& a = *state_;
  return std::make_shared<const PendingChanges>(PendingChanges{a.pending, a.buffered_row});
}

void Table::restore_pending(const PendingChanges& before) {
  AliasState& a = *state_;
  a.settle();
  std::map<Int, Pending> kept;
  for (const auto& [recno, p] : a.pending) {
    if (auto was = before.rows.find(recno); was != before.rows.end())
      kept.emplace(recno, was->second);
    else if (recno > 0)
      a.release_write_lock(recno);
  }
  a.pending = std::move(kept);
  a.buffered_row = a.pending.contains(before.buffered_row) ? before.buffered_row : 0;
}

namespace {

// Removing rows wholesale needs the table to itself, nothing pending and, for a stored table, a
// writable store and the installation's gate, which `gate` then holds until the delete ends.
void ready_to_remove_rows(AliasState& a, std::string_view what, std::optional<WriteGate::Hold>& gate) {
  a.settle();
  if (!a.exclusive && !a.cursor)
    fail(error_number::file_access, fmt::format("{} must be open exclusively to {} it", a.alias, what));
  if (!a.pending.empty()) fail(error_number::general, fmt::format("{} has changes not committed", a.alias));
  if (a.installation) {
    a.connection->check_writable();
    gate.emplace(a.installation->gate());
  }
}

}  // namespace

void Table::purge() {
  AliasState& a = *state_;
  std::optional<WriteGate::Hold> gate;
  ready_to_remove_rows(a, "purge", gate);
  a.connection->exec(fmt::format("DELETE FROM {} WHERE _deleted <> 0", sql_name(a.layout->table)));
}

void Table::zap() {
  AliasState& a = *state_;
  a.forget_held_rows();
  std::optional<WriteGate::Hold> gate;
  ready_to_remove_rows(a, "empty", gate);
  a.connection->prepare(fmt::format("DELETE FROM {}", sql_name(a.layout->table))).run();
}

// The lock a write took for the row is let go, unless an alias of the session holds the row:
// the byte is the session's, not the alias's.
void AliasState::release_write_lock(Int rowid) {
  if (!locks) return;
  const std::uint64_t offset = LockFile::offset_of(fmt::format("{}#{}", layout->table, rowid));
  if (!locks->held(offset)) locks->unlock(offset);
}

bool Table::lock(const Row& row) {
  if (!state_->locks) return true;
  Int rowid = state_->resolve(row.recno());
  const std::uint64_t offset = LockFile::offset_of(fmt::format("{}#{}", name(), rowid));
  if (state_->locked_by_caller.contains(rowid)) return true;
  if (!state_->locks->try_lock(offset, true)) return false;
  state_->locks->hold(offset);
  state_->locked_by_caller.insert(rowid);
  return true;
}

void Table::unlock(const Row& row) {
  Int rowid = state_->resolve(row.recno());
  if (!state_->locks) return;
  const std::uint64_t offset = LockFile::offset_of(fmt::format("{}#{}", name(), rowid));
  const bool mine = state_->locked_by_caller.erase(rowid) > 0;
  if (mine ? state_->locks->release(offset) : !state_->locks->held(offset)) state_->locks->unlock(offset);
}

// ---- navigation

Buffering Table::buffering() const { return state_->buffering; }

void Table::set_buffering(Buffering mode) {
  AliasState& a = *state_;
  bool table_mode = a.buffering == Buffering::table_optimistic || a.buffering == Buffering::table_pessimistic;
  bool to_table = mode == Buffering::table_optimistic || mode == Buffering::table_pessimistic;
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
  state_->order = state_->layout->tag_or_raise(tag_name).name;
}

const std::string& Table::order() const { return state_->order; }

void Table::set_filter(std::function<bool(const Row&)> filter) { state_->filter = std::move(filter); }

namespace {

// Moves off the current row: row buffering stores what it held.
void leave_row(AliasState& a) {
  a.settle();
  if (a.buffered_row != 0 && (a.buffering == Buffering::row_optimistic || a.buffering == Buffering::row_pessimistic))
    a.store_held_row();
}

// The next row in the alias's order and filter after (or before) a position.
std::optional<Row> step(AliasState& a, std::optional<Position> from, bool forward) {
  const StoredTag* tag = a.order.empty() ? nullptr : a.layout->tag(a.order);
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
    a.current = *row;
    a.at_eof = a.at_bof = false;
  } else {
    a.at_eof = forward;
    a.at_bof = !forward;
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
  auto row = step(*state_, std::nullopt, false);
  land(*state_, row, true);
}

void Table::skip(Int count) {
  AliasState& a = *state_;
  leave_row(a);
  bool forward = count >= 0;
  for (Int i = 0; i < (count < 0 ? -count : count); ++i) {
    if (forward && a.at_eof) return;
    std::optional<Position> from;
    if (!a.at_eof) from = position_of(a, a.current);
    auto row = step(a, from, forward);
    if (!row) {
      land(a, row, forward);
      return;
    }
    land(a, row, forward);
  }
}

void Table::go(Int recno) {
  leave_row(*state_);
  auto row = state_->buffered_row_of(recno);
  if (!row) fail(error_number::record_out_of_range, fmt::format("record {} is out of range in {}", recno, alias()));
  land(*state_, row, true);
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
