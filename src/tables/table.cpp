#include "tables/table.h"

#include "base/error.h"
#include "tables/alias_state.h"

namespace dilna {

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

// A walk's source keeps the keys it makes and counts the rows it reads in the alias's state
// (the state is the table's own, not part of what a const caller sees).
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

Installation* Table::installation() const { return state_->installation; }
bool Table::hides_deleted() const { return state_->hide_deleted != nullptr && *state_->hide_deleted; }
const FieldInfo& Table::key_field(std::string_view tag_name) const {
  const StoredTag& tag = state_->layout->tag_or_raise(tag_name);
  return state_->layout->fields[static_cast<std::size_t>(tag.parts.front().field)];
}

}  // namespace dilna
