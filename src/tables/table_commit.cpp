// Commits of an alias's pending changes: the statements that store them, a commit in named
// steps under the write gate, and what a commit inside a transaction keeps for a rollback.
#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <utility>

#include "base/error.h"
#include "tables/alias_state.h"
#include "tables/installation.h"
#include "tables/locks.h"
#include "tables/store.h"

namespace dilna {

namespace {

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
  std::string& sql = layout->insert_sql[{rows, with_recno}];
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
    made_texts.clear();
    made_texts.reserve(count * l.fields.size());
    int i = 1;
    for (std::size_t k = first; k < first + count; ++k) {
      const Pending& p = pending.at(recnos[k]);
      if (with_recno) s.bind(i++, recnos[k]);
      s.bind(i++, Int{p.deleted ? 1 : 0});
      for (std::size_t f = 0; f < l.fields.size(); ++f) bind_value(s, i++, l.fields[f], p.values[f], &made_texts);
      // The pending row keeps its keys until it is stored.
      for (const StoredTag& t : l.tags) s.bind_blob_in_place(i++, key_of_pending(t, p));
    }
    // Every value of the statement is bound above before each run: they need no clearing.
    s.run_to_rebind();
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
// row as buffered is the row as stored, with the changes. A pessimistic alias checks its lock
// too: a change that a rolled-back level handed back may have found its row taken meanwhile.
AliasState::EditOutcome AliasState::store_edit(Int rowid, CommitMode mode, std::vector<Value>& merged) {
  Pending& p = pending.at(rowid);
  const Layout& l = *layout;
  if (locks && !locks->try_lock(LockFile::offset_of(fmt::format("{}#{}", l.table, rowid)), true))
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
  update_row(rowid, p, reads_stored ? merged : *p.values);  // only its changed fields are written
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
    if (keep_written) written = WrittenRow{rowid, merged.empty() ? p.values : SharedValues(merged), p.deleted, 0};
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
  forget_found();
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

// Row buffering keeps only what an append inside a transaction became: a rollback gives it
// nothing back, but the rows that name the append by its temporary number must then name
// nothing, not the row that the store gives the freed record number next.
void AliasState::let_go(Int recno, Int rowid) {
  auto it = pending.find(recno);
  if (installation != nullptr && connection->level() > 0 &&
      (table_buffered() || (recno < 0 && buffering != Buffering::none))) {
    if (!committed_inside) committed_inside = std::make_shared<CommittedInside>(*this);
    if (!std::exchange(committed_inside->told, true)) connection->tell_how_levels_end(committed_inside);
    if (table_buffered())
      committed_inside->entries.push_back({connection->level(), rowid, std::move(it->second)});
    else
      committed_inside->entries.push_back({connection->level(), rowid, Pending{.seq = it->second.seq}, true});
  }
  forget_found();
  pending.erase(it);
}

void AliasState::forget_rolled_back_append(const CommittedInside::Entry& entry) {
  const Int seq = entry.change.seq;
  if (seq == 0 || static_cast<std::size_t>(seq) > committed.size()) return;
  committed[static_cast<std::size_t>(seq - 1)] = 0;
  if (auto later = pending.find(entry.rowid); later != pending.end()) {
    // A change held for the row since: the row it changes is gone.
    forget_found();
    pending.erase(later);
    release_write_lock(entry.rowid);
  }
  if (resolve(buffered_row) == entry.rowid || buffered_row == -seq) buffered_row = 0;
  if (current.recno() == entry.rowid) RowAccess::set_recno(current, -seq);
}

void AliasState::put_back(CommittedInside::Entry entry) {
  // An alias that holds no changes any more, or a change that a revert dropped, gets nothing
  // back; an append of either is gone.
  if (!table_buffered() || entry.dropped) return forget_rolled_back_append(entry);
  Pending& p = entry.change;
  const bool appended = p.seq != 0;
  const Int recno = appended ? -p.seq : entry.rowid;
  if (auto later = pending.find(entry.rowid); later != pending.end()) {
    p.values = std::move(later->second.values);
    p.deleted = later->second.deleted;
    for (std::size_t i = 0; i < p.changed.size(); ++i) p.changed[i] = p.changed[i] || later->second.changed[i];
    forget_found();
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

bool Table::commit(CommitMode mode) { return state_->commit_rows(mode, std::nullopt); }

int Table::refusal() const { return state_->refused_with; }

bool Table::commit_row(const Row& row, CommitMode mode) {
  if (row.blank()) return true;
  return state_->commit_rows(mode, state_->resolve(row.recno()));
}

}  // namespace dilna
