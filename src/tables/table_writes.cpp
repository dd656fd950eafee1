// Writes through an alias: appends, field values, the deleted mark, removing rows wholesale and
// row locks.
#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "base/error.h"
#include "tables/alias_state.h"
#include "tables/installation.h"
#include "tables/locks.h"
#include "tables/store.h"

namespace dilna {

std::size_t AliasState::slot_of(std::string_view field_name) const {
  const int i = layout->index_of(field_name);
  if (i < 0) fail(error_number::field_missing, fmt::format("{} has no field {}", alias, field_name));
  return static_cast<std::size_t>(i);
}

const std::vector<Value>& AliasState::blank_values() const {
  if (blank.size() != layout->fields.size()) {
    blank.clear();
    blank.reserve(layout->fields.size());
    for (const FieldInfo& f : layout->fields) blank.push_back(empty_value(f.kind));
  }
  return blank;
}

Row Table::blank() const { return state_->make_row(state_->blank_values(), 0, false); }

Row Table::append() { return append(Row()); }

namespace {

// Whether fitting a value to its field leaves it as it is: a whole number, date, time,
// logical or zero of the field's own kind, or a text that is no longer than the field and ends
// in no blank. A text cut to its width can end in one, and another program may have stored a longer
// text or more places than the field has.
bool fits_already(const FieldInfo& f, const Value& v) {
  switch (f.kind) {
    case FieldKind::text:
    case FieldKind::memo: {
      const Text* text = v.get_if<Text>();
      return text != nullptr && (text->empty() || text->back() != ' ') &&
             (f.kind == FieldKind::memo || text->size() <= static_cast<std::size_t>(f.width));
    }
    case FieldKind::decimal: {
      // Most amounts of a row are zero, which prints, stores and keys alike at any places.
      const Decimal* number = v.get_if<Decimal>();
      return number != nullptr && number->is_zero();
    }
    default:
      return holds_kind(f.kind, v);
  }
}

// Fits the values of a row of a layout with these very fields, by slot, as a copy by name fits
// them: most of them are fitted already.
void fit_by_slot(const Layout& l, std::vector<Value>& values) {
  for (std::size_t i = 0; i < values.size(); ++i)
    if (!fits_already(l.fields[i], values[i])) values[i] = fitted(l.fields[i], values[i]);
}

// Whether a row's values can be copied slot by slot into a row of `l`.
bool copies_by_slot(const Layout& l, const Layout& from_layout, const std::vector<Value>& from_values) {
  return from_values.size() == from_layout.fields.size() &&
         (&from_layout == &l || same_fields(from_layout.fields, l.fields));
}

// The values of a row to append, copied by field name from `from`: a field that `from` lacks
// is blank. A row of the same fields is copied slot by slot: a cursor made of a table's fields,
// or another open of the same table, has a layout of its own that is equal.
std::vector<Value> copied_values(const AliasState& a, const Row& from) {
  const Layout& l = *a.layout;
  const Layout* from_layout = RowAccess::layout(from);
  if (from_layout == nullptr) return a.blank_values();
  const std::vector<Value>& from_values = RowAccess::values(from);
  // A blank row of this layout holds values that blank() and fill() fitted already, as set()
  // fits them: fitting a text again would take off the blank that a cut at the width left.
  if (from_layout == &l && from.blank() && from_values.size() == l.fields.size()) return from_values;
  if (copies_by_slot(l, *from_layout, from_values)) {
    std::vector<Value> values = from_values;
    fit_by_slot(l, values);
    return values;
  }
  std::vector<Value> values;
  values.reserve(l.fields.size());
  for (const FieldInfo& f : l.fields) {
    const int slot = from_layout->index_of(f.name);
    values.push_back(slot < 0 ? empty_value(f.kind) : fitted(f, from_values[static_cast<std::size_t>(slot)]));
  }
  return values;
}

// The values of a row to append that the caller is done with. A bill moves thousands of rows
// of a hundred fields from a walk into its work cursors, and copying them, then freeing what
// the walk read, doubled the memory it went through: values that only `from` holds, of the
// same fields, are taken over and fitted in place. Any others are copied as copied_values does.
std::vector<Value> taken_values(const AliasState& a, Row& from) {
  const Layout& l = *a.layout;
  const Layout* from_layout = RowAccess::layout(from);
  if (from_layout == nullptr || !RowAccess::shared(from).sole() ||
      !copies_by_slot(l, *from_layout, RowAccess::values(std::as_const(from))))
    return copied_values(a, from);
  const bool fitted_already = from_layout == &l && from.blank();
  std::vector<Value> values = RowAccess::take_values(from);
  if (!fitted_already) fit_by_slot(l, values);
  return values;
}

// The record number of the next append, after whatever the alias held had to be stored first.
Int begin_append(AliasState& a) {
  // A deferred append takes the record number it will be stored under, as an unbuffered
  // write has it at once.
  const Int recno = a.defers_writes() ? a.next_cursor_recno : -a.next_seq;
  a.before_write(recno);
  return recno;
}

}  // namespace

Row Table::append(const Row& from) {
  const Int recno = begin_append(*state_);
  return append_values(recno, copied_values(*state_, from), RowAccess::layout(from) != nullptr);
}

Row Table::append(Row&& from) {
  const Int recno = begin_append(*state_);
  const bool of_a_row = RowAccess::layout(from) != nullptr;  // taking its values leaves it blank
  return append_values(recno, taken_values(*state_, from), of_a_row);
}

Row Table::append_values(Int recno, std::vector<Value> values, bool of_a_row) {
  AliasState& a = *state_;
  Pending p;
  if (a.defers_writes()) {
    p.rowid = a.next_cursor_recno++;
    p.fresh = true;
  } else {
    p.seq = a.next_seq++;
  }
  const Layout& l = *a.layout;
  p.values = SharedValues(std::move(values));
  // A row copied or filled before its append can hold what a cut left; a blank one holds no text.
  if (a.defers_writes() && of_a_row) a.note_held_values(*p.values);
  p.changed.assign(p.values.size(), true);
  if (l.id_field >= 0) {
    Int id = 0;
    if (a.cursor) {
      id = (*a.cursor_ids)++;
    } else {
      Connection& c = *a.connection;
      // Asked for only when the installation reserves a new block of ids for the table.
      id = a.installation->next_id(l.table, [&]() -> Int {
        const std::string column = sql_name(l.fields[static_cast<std::size_t>(l.id_field)].name);
        Statement& s = c.prepare(fmt::format("SELECT max({}) FROM {}", column, sql_name(l.table)));
        Reset reset(s);
        return s.step() ? s.integer(0) : 0;
      });
    }
    p.values.to_change()[static_cast<std::size_t>(l.id_field)] =
        fitted(l.fields[static_cast<std::size_t>(l.id_field)], Value(id));
  }
  a.note_change(p);
  Row row = a.row_of(p, recno);
  a.pending.emplace(recno, std::move(p));
  RowAccess::set_recno(row, a.after_write(recno));
  return row;
}

void Table::set_value(Row& row, std::string_view field_name, const Value& value) {
  AliasState& a = *state_;
  const std::size_t slot = a.slot_of(field_name);
  a.write_slot(row, slot, fitted(a.layout->fields[slot], value));
}

void Table::set_text(Row& row, const FieldInfo& field, std::string_view text) {
  AliasState& a = *state_;
  const std::size_t slot = a.slot_of(field.name);
  a.write_slot(row, slot, fitted_text(a.layout->fields[slot], text));
}

// The slot of a field in a blank row of this alias, which fill() writes.
std::size_t Table::fill_slot(const Row& row, std::string_view field_name) const {
  const AliasState& a = *state_;
  if (!row.blank() || RowAccess::layout(row) != a.layout.get() ||
      RowAccess::values(row).size() != a.layout->fields.size())
    fail(error_number::general, fmt::format("only a blank row of {} is filled before it is appended", a.alias));
  return a.slot_of(field_name);
}

void Table::fill_value(Row& row, std::string_view field_name, const Value& value) {
  const std::size_t slot = fill_slot(row, field_name);
  RowAccess::values(row)[slot] = fitted(state_->layout->fields[slot], value);
}

void Table::fill_text(Row& row, const FieldInfo& field, std::string_view text) {
  const std::size_t slot = fill_slot(row, field.name);
  RowAccess::values(row)[slot] = fitted_text(state_->layout->fields[slot], text);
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
  p.deleted = deleted;
  a.note_change(p);
  Int recno = a.resolve(row.recno());
  a.refresh(row, p, recno);
  a.after_write(recno);
}

}  // namespace

void Table::remove(Row& row) { mark_deleted(*state_, row, true); }

void Table::recall(Row& row) { mark_deleted(*state_, row, false); }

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

namespace {

// Record numbers that the store hands out later stay above `recno`, which a row that was never
// stored has been shown under: the table's counter of record numbers is raised to it, as
// storing that row would have raised it. A table that has stored nothing yet has no counter.
void keep_numbers_above(AliasState& a, Int recno) {
  const std::string& table = a.layout->table;
  Connection& c = *a.connection;
  c.prepare("UPDATE sqlite_sequence SET seq = ?2 WHERE name = ?1 AND seq < ?2").bind(1, table).bind(2, recno).run();
  if (c.last_changes() != 0) return;
  c.prepare(
       "INSERT INTO sqlite_sequence (name, seq) SELECT ?1, ?2 WHERE NOT EXISTS "
       "(SELECT 1 FROM sqlite_sequence WHERE name = ?1)")
      .bind(1, table)
      .bind(2, recno)
      .run();
}

}  // namespace

void Table::zap() {
  AliasState& a = *state_;
  const Int last_held = a.forget_held_rows();
  std::optional<WriteGate::Hold> gate;
  ready_to_remove_rows(a, "empty", gate);
  // A bill empties its work cursors before it fills them, and an unbuffered cursor keeps its
  // rows in memory, so that its table mostly holds none by then: a look costs less than a
  // delete. Nothing else writes a cursor's table between the two.
  if (!a.cursor || holds_rows(*a.connection, a.layout->table))
    a.connection->prepare(fmt::format("DELETE FROM {}", sql_name(a.layout->table))).run();
  if (last_held != 0) keep_numbers_above(a, last_held);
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

}  // namespace dilna
