#pragma once
// An open table under one alias of a data session: typed lookups that merge the alias's
// pending changes, buffered writes, commit and revert, and the host's navigation.
//
// Inside the module, pass rows and ranges as arguments: find(), first() and nearest() neither
// move the current row nor obey the alias's filter. Only the navigation calls at the end do.
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/text.h"
#include "base/value.h"
#include "tables/field.h"
#include "tables/key.h"
#include "tables/row.h"
#include "tables/row_range.h"

namespace dilna {

namespace error_number {
inline constexpr int record_out_of_range = 5;  // no row with that record number
inline constexpr int tag_missing = 1683;       // the table has no index tag of that name
}  // namespace error_number

// How an alias holds its changes: 1 writes land at once; 2 and 3 hold the changes of one row
// and store them when the row is left; 4 and 5 hold every change until commit. The even
// modes also lock each row they change.
enum class Buffering {
  none = 1,
  row_pessimistic = 2,
  row_optimistic = 3,
  table_pessimistic = 4,
  table_optimistic = 5,
};

enum class CommitMode {
  force,             // the changed fields win over what others stored meanwhile
  detect_conflicts,  // a row that others changed since it was read fails the commit
};

class AliasState;
class Installation;

class Table {
 public:
  explicit Table(std::unique_ptr<AliasState> state);
  ~Table();
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  const std::string& alias() const;
  // The table's name in its installation ("data/servis/zakazky/aozak"), or the cursor's alias.
  const std::string& name() const;
  const std::string& database() const;  // empty for a table outside any database
  bool exclusive() const;
  bool is_cursor() const;
  // Name, kind, width and decimals of the stored table's fields, in order.
  std::span<const FieldInfo> fields() const;
  bool has(const FieldInfo& field) const;
  bool has_tag(std::string_view tag_name) const;

  // ---- Lookups. Rows in the tag's order (reversed for a descending tag), pending changes
  // merged in; rows with equal keys in insertion order.
  template <class... K>
  RowRange find(const Tag& tag, const K&... key) const {
    return find_key(tag, Key{{Value(key)...}, text::Match::whole});
  }
  template <class... K>
  RowRange find(const Tag& tag, text::Match how, const K&... key) const {
    return find_key(tag, Key{{Value(key)...}, how});
  }
  RowRange find_key(const Tag& tag, const Key& key) const;
  // Every row in the tag's order.
  RowRange all(const Tag& tag) const;
  // Every row in record-number order.
  RowRange all() const;

  template <class... K>
  std::optional<Row> first(const Tag& tag, const K&... key) const {
    return first_key(tag, Key{{Value(key)...}, text::Match::whole});
  }
  template <class... K>
  std::optional<Row> first(const Tag& tag, text::Match how, const K&... key) const {
    return first_key(tag, Key{{Value(key)...}, how});
  }
  std::optional<Row> first_key(const Tag& tag, const Key& key) const;
  // The first row whose key is at or after the given one in the tag's order.
  template <class... K>
  std::optional<Row> nearest(const Tag& tag, const K&... key) const {
    return nearest_key(tag, Key{{Value(key)...}, text::Match::whole});
  }
  std::optional<Row> nearest_key(const Tag& tag, const Key& key) const;
  // Every row whose key is at or after the given one in the tag's order, to the end.
  template <class... K>
  RowRange from(const Tag& tag, const K&... key) const {
    return from_key(tag, Key{{Value(key)...}, text::Match::whole});
  }
  RowRange from_key(const Tag& tag, const Key& key) const;
  // The row with this record number, as the buffer has it.
  std::optional<Row> get(Int recno) const;
  // The row's key under a tag: each part's value after its transform.
  std::vector<Value> key_of(const Row& row, const Tag& tag) const;
  // The row as stored, ignoring the buffer; nothing for a row not stored yet.
  std::optional<Row> stored(const Row& row) const;

  // ---- Writes. Storing converts at once: texts are cut to the field's width in
  // characters, numbers rounded half away from zero to its decimals.
  Row blank() const;  // a new row of this layout, not appended
  // Appends a blank row, or one copied by field name from `values`; the id field gets a
  // fresh id either way.
  Row append();
  Row append(const Row& values);
  // As append(values), for a row the caller is done with: values that no other row shares and
  // that have this table's fields are taken over rather than copied, and `values` is left blank.
  Row append(Row&& values);
  // A field constant's slot in the layout is found by where its name lies, so a call site finds it
  // again at once; a text is cut to the field while it is copied, once.
  template <class T>
  void set(Row& row, const Field<T>& field, const std::type_identity_t<T>& value) {
    if constexpr (std::is_same_v<T, Text>)
      set_text(row, field, value);
    else
      set_value(row, field.name, Value(value));
  }
  // Sets a field by name; a field the table lacks raises error_number::field_missing.
  void set_value(Row& row, std::string_view field_name, const Value& value);
  // Sets a field of a row that blank() made, before append(values) adds it whole: the value is
  // fitted as set() fits it, and no change is pending until the append. A row made whole so
  // costs one append instead of one write for each field. A field the table lacks raises
  // error_number::field_missing; a row that is not this alias's blank row raises too.
  template <class T>
  void fill(Row& row, const Field<T>& field, const std::type_identity_t<T>& value) {
    if constexpr (std::is_same_v<T, Text>)
      fill_text(row, field, value);
    else
      fill_value(row, field.name, Value(value));
  }
  // Copies every field that both layouts have, by name, except the id field.
  void copy_fields(Row& row, const Row& from);
  void remove(Row& row);  // marks the row deleted
  void recall(Row& row);  // takes the deleted mark off

  // Stores the pending changes. Returns false for an expected failure (a conflict, the row
  // locked by another, a refused write), leaving the changes pending.
  bool commit(CommitMode mode = CommitMode::force);
  // Stores the pending changes of one row alone: the other rows' changes stay pending, so
  // that a step that commits its own row never stores what the host still holds. Returns
  // false as commit() does, leaving the row's changes pending; true when it has none.
  bool commit_row(const Row& row, CommitMode mode = CommitMode::force);
  // Why the last commit that returned false did, as the error number to raise for it:
  // error_number::disk_full when the store refused the write (a full disk), file_in_use when
  // another program held the store, update_conflict for a conflict or a row locked by another.
  int refusal() const;
  void revert();  // drops the pending changes
  bool changed() const;
  // The pending changes as they stand, for a step that may have to drop its own changes later
  // and keep what was pending before it (a host's edits in a table it shares with the step).
  struct PendingChanges;
  std::shared_ptr<const PendingChanges> pending_changes() const;
  // Drops every change made since `before` was taken and puts back what it held: a row
  // changed since gets its state of then, a row made or first changed since is dropped. A row
  // that is no longer pending stays as it is: it was stored, for a commit that a rolled-back
  // transaction took back leaves its rows pending again (see Connections).
  void restore_pending(const PendingChanges& before);
  // Removes the rows marked deleted for good; needs exclusive use.
  void purge();
  // Removes every row for good, as marking each deleted and purging does; needs exclusive use.
  void zap();

  // Row locks between sessions and processes; false when another holds the row.
  bool lock(const Row& row);
  void unlock(const Row& row);

  // ---- What the host sees.
  Buffering buffering() const;
  // Leaving table buffering with changes pending raises. Leaving row buffering stores the row
  // it holds; when the store refuses it, raises with refusal()'s number and keeps the mode and
  // the row's changes.
  void set_buffering(Buffering mode);
  // The order by a tag of the table, or record-number order for an empty name; a tag that
  // the table lacks raises error_number::tag_missing.
  void set_order(std::string_view tag_name);
  const std::string& order() const;
  void set_filter(std::function<bool(const Row&)> filter);  // empty: none
  void go_top();
  void go_bottom();
  void skip(Int count = 1);
  void go(Int recno);  // a record number with no row raises error_number::record_out_of_range
  // Puts the table on a row that a lookup found, or past its end when the lookup found none,
  // as a host's search leaves it.
  void go_to_found(const std::optional<Row>& found);
  template <class... K>
  bool seek(const K&... key) {
    return seek_key(Key{{Value(key)...}, text::Match::whole});
  }
  bool seek_key(const Key& key);  // in the current order; false leaves it at the end
  bool eof() const;
  bool bof() const;
  Row current() const;  // blank past the end
  Int recno() const;
  // Writes to the current row, as the host does with REPLACE.
  void replace(std::string_view field_name, const Value& value);

  // How many stored rows the lookups and walks of this alias have read, so that a test can
  // tell a seek from a scan.
  Int rows_read() const;

  // The installation whose store holds the table; null for a cursor.
  Installation* installation() const;
  // Whether the session hides rows marked deleted from this alias's lookups.
  bool hides_deleted() const;
  // The field that the key of a tag of the table begins with; a tag that the table lacks raises
  // error_number::tag_missing.
  const FieldInfo& key_field(std::string_view tag_name) const;

 private:
  // Appends a row of values fitted to the layout already under the record number that the
  // append was given; `of_a_row` when they were copied or taken from a row, not a blank one.
  Row append_values(Int recno, std::vector<Value> values, bool of_a_row);
  void set_text(Row& row, const FieldInfo& field, std::string_view text);
  void fill_value(Row& row, std::string_view field_name, const Value& value);
  void fill_text(Row& row, const FieldInfo& field, std::string_view text);
  std::size_t fill_slot(const Row& row, std::string_view field_name) const;

  friend class DataSession;
  friend struct TableInternals;  // what a test of the table layer looks at
  AliasState& state() { return *state_; }
  const AliasState& state() const { return *state_; }

  std::unique_ptr<AliasState> state_;
};

}  // namespace dilna
