#pragma once
// What the store knows of one table or cursor: its fields, its tags and their key columns,
// and the conversions between values, keys and SQL.
#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/value.h"
#include "tables/field.h"
#include "tables/key.h"
#include "tables/row.h"
#include "tables/store.h"

namespace dilna {

class Connection;
class Statement;

struct StoredPart {
  int field = 0;  // index into Layout::fields
  KeyTransform transform = KeyTransform::none;
};

struct StoredTag {
  std::string name;  // upper case
  std::vector<StoredPart> parts;
  bool descending = false;
  std::string column;  // the hidden column that holds the key bytes
};

// The shape of a walk's SELECT: its tag (null for record-number order), whether it has an
// upper bound, whether it starts after a row, whether it hides deleted rows, and its direction.
struct WalkShape {
  const StoredTag* tag;
  bool bounded, after, hide_deleted, reverse;
  auto operator<=>(const WalkShape&) const = default;
};

struct Layout {
  std::string table;  // the SQL name
  std::deque<std::string> names;
  std::vector<FieldInfo> fields;  // names point into `names`
  std::vector<StoredTag> tags;
  int id_field = -1;

  // Each field's place by its name in lower case: every read of a row looks a field up.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, int, NameHash, std::equal_to<>> places;
  // The place last found for names by where the name's text lies: a field constant's name
  // stays at one address, so a call site finds its field again by one comparison of names
  // instead of hashing. A guess is only taken when the field there has the very name.
  static constexpr std::size_t guess_slots = 256;
  mutable std::array<std::atomic<int>, guess_slots> guesses{};
  void index_fields();  // called once the fields are all there
  // Field names lie a few bytes apart: a multiplicative hash spreads their addresses over all
  // the slots, taking its top bits.
  static std::size_t guess_slot(std::string_view name) {
    constexpr std::uint64_t spread = 0x9E3779B97F4A7C15;
    constexpr int slot_bits = std::countr_zero(guess_slots);
    const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(name.data()));
    return static_cast<std::size_t>((address * spread) >> (64 - slot_bits));
  }
  // Finds a field whose slot was not guessed right, and guesses it next time.
  int index_guessed_wrong(std::string_view field_name) const;

  // The last version given to a pending row of an alias of this layout. A caller's row shows a
  // pending row only when both have this very layout, which the row keeps alive, so versions
  // need only differ within it: no row can pass for one that a later change of it replaced.
  std::atomic<std::uint64_t> last_version{0};

  // The texts of the statements that read the table, made once for the layout and not for each
  // alias that opens it: the writers open their tables again for every document. They follow
  // from the layout alone, which a change of the table's fields or tags replaces.
  struct ReadStatements {
    // A text and where its statement was found last.
    struct Kept {
      std::string sql;
      StatementPlace place;
    };
    std::string row;                  // one row by its record number
    std::map<WalkShape, Kept> walks;  // a batch of a walk, by its shape (a tag of this layout)
  };
  mutable ReadStatements read_sql;
  // The texts of the INSERTs of several rows, by the count of rows and whether each row gives
  // its record number, made once for the layout for the same reason. Counts are powers of two
  // up to a bound, so a layout keeps a dozen at most.
  mutable std::map<std::pair<std::size_t, bool>, std::string> insert_sql;

  static std::shared_ptr<Layout> from(std::string table, const TableDef& def);
  // -1 when missing. A guess that holds is taken inline: every write and read of a field by its
  // constant looks it up.
  int index_of(std::string_view field_name) const {
    const int guessed = guesses[guess_slot(field_name)].load(std::memory_order_relaxed);
    if (static_cast<std::size_t>(guessed) < fields.size() &&
        fields[static_cast<std::size_t>(guessed)].name == field_name)
      return guessed;
    return index_guessed_wrong(field_name);
  }
  int place_of(std::string_view field_name) const;  // the same, by the names' table alone
  const StoredTag* tag(std::string_view tag_name) const;
  const StoredTag& tag_or_raise(std::string_view tag_name) const;
  TableDef as_def(std::vector<Tag>& tag_storage) const;
};

// A value made fit for a field: the field's kind, texts cut to width without trailing
// blanks, numbers rounded to the decimals. Null becomes the kind's empty value.
Value fitted(const FieldInfo& field, const Value& value);
// The same for a text, cut while it is copied.
Value fitted_text(const FieldInfo& field, std::string_view text);
Value empty_value(FieldKind kind);
// Whether a value is of the kind that a field of this kind holds.
bool holds_kind(FieldKind kind, const Value& v);

// Order-preserving key bytes of a row under a tag, and of a lookup key (`bounded` false
// leaves the last text part open, for a prefix match).
std::string key_bytes(const Layout& layout, const StoredTag& tag, const std::vector<Value>& values);
std::string lookup_bytes(const Layout& layout, const StoredTag& tag, const Key& key);
std::vector<Value> key_values(const Layout& layout, const StoredTag& tag, const std::vector<Value>& values);
// The smallest byte string above every string that begins with `prefix`; empty for none.
std::string successor(std::string prefix);

// SQL columns.
// `value` must stay as it is until the statement is reset: a fitted text is not copied. A text
// made for the binding (a date, a decimal's places) is kept in `made` while it has room for it
// without moving the texts already there, and bound where it lies until the statement is reset;
// otherwise the statement copies it.
void bind_value(Statement& s, int index, const FieldInfo& field, const Value& value,
                std::vector<std::string>* made = nullptr);
Value column_value(const Statement& s, int column, const FieldInfo& field);
// The same, added to `values`; and the values of `fields` from `first_column` on, in turn.
void add_column_value(std::vector<Value>& values, const Statement& s, int column, const FieldInfo& field);
void add_column_values(std::vector<Value>& values, const Statement& s, int first_column,
                       const std::vector<FieldInfo>& fields);

// The catalogue.
void ensure_catalogue(Connection& c);
bool table_exists(Connection& c, const std::string& table);
// Whether the table holds any row, deleted ones too.
bool holds_rows(Connection& c, const std::string& table);
void create_table(Connection& c, const Layout& layout);
std::shared_ptr<Layout> read_layout(Connection& c, const std::string& table);  // null when missing
void drop_table(Connection& c, const std::string& table);
// The tags of a def that a stored table lacks or keeps by another key, in terms of its
// fields; a tag over a field the table lacks is left out.
std::vector<StoredTag> tags_to_store(const Layout& stored, const TableDef& def);
// Whether tags_to_store would give any, told without making them.
bool lacks_tags_of(const Layout& stored, const TableDef& def);
// Adds or rebuilds those tags: the key column of every row, the index, the catalogue. Runs
// inside the caller's transaction, with the table used by nobody else.
void store_tags(Connection& c, const Layout& stored, const std::vector<StoredTag>& tags);

struct RowAccess {
  static Row make(std::shared_ptr<const Layout> layout, SharedValues values, Int recno, bool deleted) {
    Row r;
    r.layout_ = std::move(layout);
    r.values_ = std::move(values);
    r.recno_ = recno;
    r.deleted_ = deleted;
    return r;
  }
  // The values to change: a row that shares them with others gets a copy of its own first.
  static std::vector<Value>& values(Row& r) { return r.values_.to_change(); }
  static const std::vector<Value>& values(const Row& r) { return *r.values_; }
  static const SharedValues& shared(const Row& r) { return r.values_; }
  // The values of a row that holds them alone, taken out of it; the row is left blank.
  static std::vector<Value> take_values(Row& r) {
    std::vector<Value> values = std::move(r.values_).release();
    r = Row();
    return values;
  }
  static void share(Row& r, const SharedValues& values) { r.values_ = values; }
  static const Layout* layout(const Row& r) { return r.layout_.get(); }
  static void set_recno(Row& r, Int recno) { r.recno_ = recno; }
  static void set_deleted(Row& r, bool d) { r.deleted_ = d; }
  static std::uint64_t version(const Row& r) { return r.version_; }
  static void set_version(Row& r, std::uint64_t version) { r.version_ = version; }
};

}  // namespace dilna
