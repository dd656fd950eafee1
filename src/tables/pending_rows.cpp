// An alias's buffer of pending changes: the rows it holds, how a write lands in it by the
// buffering mode, and how the caller's rows show it.
#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>

#include "base/error.h"
#include "tables/alias_state.h"
#include "tables/installation.h"
#include "tables/locks.h"
#include "tables/store.h"

namespace dilna {

Int AliasState::resolve(Int recno) const {
  if (recno >= 0) return recno;
  const auto index = static_cast<std::size_t>(-recno - 1);
  return index < committed.size() && committed[index] != 0 ? committed[index] : recno;
}

Row AliasState::make_row(std::vector<Value> values, Int recno, bool deleted) const {
  return RowAccess::make(layout, SharedValues(std::move(values)), recno, deleted);
}

Row AliasState::row_of(const Pending& p, Int recno) const {
  Row row = RowAccess::make(layout, p.values, recno, p.deleted);
  RowAccess::set_version(row, p.version);
  return row;
}

// Versions are counted by the layout, which every alias sharing it counts on: no row of another
// alias, or of a pending row since dropped, can pass for one that shows this one.
void AliasState::note_change(Pending& p) const {
  p.version = layout->last_version.fetch_add(1, std::memory_order_relaxed) + 1;
}

bool AliasState::shows(const Row& row, const Pending& p) const {
  return RowAccess::version(row) == p.version && RowAccess::layout(row) == layout.get() &&
         RowAccess::shared(row).size() == p.values.size();
}

void AliasState::refresh(Row& row, const Pending& p, Int recno) const {
  if (RowAccess::layout(row) == layout.get())
    RowAccess::share(row, p.values);
  else
    row = RowAccess::make(layout, p.values, recno, p.deleted);
  RowAccess::set_recno(row, recno);
  RowAccess::set_deleted(row, p.deleted);
  RowAccess::set_version(row, p.version);
}

std::optional<Row> AliasState::stored_row(Int rowid) const {
  if (rowid <= 0) return std::nullopt;
  if (last_written && last_written->rowid == rowid) {
    if (nothing_to_undo(*connection) && changes_of(*connection) == last_written->changes)
      return RowAccess::make(layout, last_written->values, rowid, last_written->deleted);
    last_written.reset();
  }
  std::string& select_sql = layout->read_sql.row;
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
  add_column_values(values, s, 1, layout->fields);
  return make_row(std::move(values), rowid, s.integer(0) != 0);
}

std::optional<Row> AliasState::buffered_row_of(Int recno) const {
  recno = resolve(recno);
  auto it = pending.find(recno);
  if (it != pending.end()) return row_of(it->second, recno);
  return stored_row(recno);
}

namespace {

// The pending row of a record that the last write did not find: from the buffer, or else made
// of the stored row, whose lock a pessimistic alias takes first.
Pending& pending_found_or_read(AliasState& a, Int recno) {
  a.forget_found();
  auto it = a.pending.find(recno);
  if (it != a.pending.end()) return a.remember_found(recno, it->second);
  std::optional<Row> stored = a.stored_row(recno);
  if (!stored) fail(error_number::record_out_of_range, fmt::format("record {} is not in {}", recno, a.alias));
  if (a.buffering == Buffering::row_pessimistic || a.buffering == Buffering::table_pessimistic) {
    if (a.locks && !a.locks->try_lock(LockFile::offset_of(fmt::format("{}#{}", a.layout->table, recno)), true))
      fail(error_number::record_in_use, fmt::format("record {} of {} is in use by another", recno, a.alias));
  }
  Pending p;
  p.rowid = recno;
  p.values = RowAccess::shared(*stored);
  p.original = *p.values;
  p.changed.assign(p.values.size(), false);
  p.deleted = p.was_deleted = stored->deleted();
  a.note_change(p);
  return a.remember_found(recno, a.pending.emplace(recno, std::move(p)).first->second);
}

}  // namespace

// A bill sets dozens of fields of a row in turn: the row the last write found is taken at once.
Pending& AliasState::pending_for(const Row& row) {
  const Int recno = resolve(row.recno());
  if (row.blank() || RowAccess::layout(row) == nullptr) fail(error_number::general, "no row to change (end of table)");
  if (last_found != nullptr && last_found_recno == recno) [[likely]]
    return *last_found;
  return pending_found_or_read(*this, recno);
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

namespace {

// An unbuffered write of a stored table is stored at once; a refusal takes the change back.
Int store_at_once(AliasState& a, Int recno) {
  if (!a.commit_rows(CommitMode::force, recno)) {
    a.forget_found();
    a.pending.erase(recno);
    fail(a.refused_with, fmt::format("record {} of {} could not be stored", recno, a.alias));
  }
  return recno < 0 ? a.stored_at_once : recno;
}

}  // namespace

Int AliasState::after_write(Int recno) {
  recno = resolve(recno);
  if (defers_writes()) {
    buffered_row = recno;
  } else if (buffering == Buffering::none) {
    return store_at_once(*this, recno);
  }
  if (buffering == Buffering::row_pessimistic || buffering == Buffering::row_optimistic) buffered_row = recno;
  return recno;
}

namespace {

// For each field, the tags whose key reads it, a bit for each tag by its place.
std::vector<std::uint64_t> tags_by_field(const Layout& l) {
  std::vector<std::uint64_t> tags(l.fields.size(), 0);
  for (std::size_t t = 0; t < l.tags.size(); ++t)
    for (const StoredPart& part : l.tags[t].parts) tags[static_cast<std::size_t>(part.field)] |= std::uint64_t{1} << t;
  return tags;
}

// A text that ends in a blank, which storing it takes off.
bool ends_in_blank(const Value& v) {
  const Text* text = v.get_if<Text>();
  return text != nullptr && !text->empty() && text->back() == ' ';
}

}  // namespace

// A tag's key is made of its parts' fields alone, so the keys of the other tags stay true: a
// bill sets dozens of fields of each row between the walks that order the rows by their keys.
void AliasState::drop_keys_reading(Pending& p, std::size_t slot) const {
  const std::size_t tags = layout->tags.size();
  if (p.keys.size() != tags || tags > 64) return p.keys.clear();
  if (tags_reading.empty()) tags_reading = tags_by_field(*layout);
  for (std::uint64_t bits = tags_reading[slot]; bits != 0; bits &= bits - 1)
    p.keys[static_cast<std::size_t>(std::countr_zero(bits))].reset();
}

// Lies beside the steps it takes, which the compiler then works into it: a closing sets
// thousands of fields, and calls of each step cost nearly as much as the step.
void AliasState::write_slot(Row& row, std::size_t slot, Value fit) {
  before_write(row.recno());
  Pending& p = pending_for(row);
  // A row that shows the pending row and shares its values with nobody else sees the change
  // where it lies; any other holder keeps what it showed.
  const SharedValues* beside = shows(row, p) ? &RowAccess::shared(row) : nullptr;
  if (defers_writes() && ends_in_blank(fit)) held_trailing_blank = true;
  p.values.to_change(beside)[slot] = std::move(fit);
  if (!p.keys.empty()) drop_keys_reading(p, slot);  // most rows written have no keys made yet
  p.changed[slot] = true;
  note_change(p);
  const Int recno = resolve(row.recno());
  refresh(row, p, recno);
  after_write(recno);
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
  if (!defers_writes()) return;
  if (!pending.empty()) {
    const Int held = buffered_row;
    buffered_row = 0;
    if (!commit_rows(CommitMode::force, std::nullopt))
      fail(refused_with, fmt::format("record {} of {} could not be stored", held, alias));
  }
  held_trailing_blank = false;
}

void AliasState::note_held_values(const std::vector<Value>& values) {
  if (std::any_of(values.begin(), values.end(), ends_in_blank)) held_trailing_blank = true;
}

Int AliasState::forget_held_rows() {
  if (!defers_writes()) return 0;
  Int last_fresh = 0;
  for (const auto& [recno, p] : pending)
    if (p.fresh) last_fresh = recno;  // the map runs in record-number order
  forget_found();
  pending.clear();
  buffered_row = 0;
  held_trailing_blank = false;
  return last_fresh;
}

void Table::revert() {
  AliasState& a = *state_;
  a.settle();  // an unbuffered cursor's changes count as written: nothing of them is reverted
  for (const auto& [recno, p] : a.pending)
    if (recno > 0) a.release_write_lock(recno);
  a.forget_found();
  a.pending.clear();
  a.buffered_row = 0;
  // What the alias committed inside an open transaction goes as well: a rollback brings back
  // nothing that a revert dropped. Its appends stay noted, so that after a rollback the rows
  // that named them name none.
  if (a.committed_inside) {
    auto& entries = a.committed_inside->entries;
    std::erase_if(entries, [](const CommittedInside::Entry& e) { return e.change.seq == 0; });
    for (CommittedInside::Entry& e : entries) e = {e.level, e.rowid, Pending{.seq = e.change.seq}, true};
  }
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
  // A change of then that is neither pending nor stored now was stored inside a transaction
  // that the store took back, by an alias that gets nothing back from a rollback (row
  // buffering stores a held row as soon as a step moves off it): it is the caller's still.
  for (const auto& [recno, p] : before.rows)
    if (!kept.contains(recno) && (recno < 0 ? a.resolve(recno) < 0 : a.change_taken_back(recno, p)))
      kept.emplace(recno, p);
  a.forget_found();
  a.pending = std::move(kept);
  for (const auto& [recno, p] : a.pending) a.note_held_values(*p.values);
  a.buffered_row = a.pending.contains(before.buffered_row) ? before.buffered_row : 0;
}

// The stored row is as it was read when the change began, and the change differs from it: a
// row that was stored with the change, or changed by another since, is not.
bool AliasState::change_taken_back(Int rowid, const Pending& p) const {
  std::optional<Row> stored = stored_row(rowid);
  if (!stored) return false;
  const std::vector<Value>& now = RowAccess::values(*stored);
  bool differs = p.deleted != p.was_deleted;
  if (stored->deleted() != p.was_deleted || now.size() != p.original.size()) return false;
  for (std::size_t i = 0; i < now.size(); ++i) {
    if (!p.changed[i]) continue;
    if (!(now[i] == p.original[i])) return false;
    differs = differs || !(p.values[i] == p.original[i]);
  }
  return differs;
}

}  // namespace dilna
