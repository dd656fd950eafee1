#pragma once
// A row of a table as the module sees it: values by field name, read through typed field
// handles. A field that the row's table lacks reads as its type's empty value; has() tells.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/value.h"
#include "tables/field.h"

namespace dilna {

struct Layout;  // the fields and tags of one stored table or cursor

// A row's values, held together by the rows and the pending change that show one state of
// them: a copy shares them, and whoever changes them while another holds them too changes a
// copy of its own. A bill appends rows by the dozen and sets dozens of fields on each, and
// the caller's row and the pending change then hold one set of values, not two.
class SharedValues {
 public:
  SharedValues() = default;  // no values; only size() may be asked
  explicit SharedValues(std::vector<Value> values) : values_(std::make_shared<std::vector<Value>>(std::move(values))) {}

  const std::vector<Value>& operator*() const { return *values_; }
  const Value& operator[](std::size_t i) const { return (*values_)[i]; }
  std::size_t size() const { return values_ ? values_->size() : 0; }
  bool same_as(const SharedValues& other) const { return values_ == other.values_; }
  // The values to change in place. Another holder than `beside` gets a copy first, so that it
  // keeps what it showed; `beside`, when it holds these very values, sees the change.
  std::vector<Value>& to_change(const SharedValues* beside = nullptr) {
    const long holders = beside != nullptr && same_as(*beside) ? 2 : 1;
    if (values_.use_count() > holders) values_ = std::make_shared<std::vector<Value>>(*values_);
    return *values_;
  }
  // Whether no other row or pending change holds these values.
  bool sole() const { return values_.use_count() == 1; }
  // The values themselves, given up by their only holder, which is left with none.
  std::vector<Value> release() && {
    std::vector<Value> values = std::move(*values_);
    values_.reset();
    return values;
  }

 private:
  std::shared_ptr<std::vector<Value>> values_;
};

class Row {
 public:
  Row() = default;  // a blank row of no table: every field reads empty

  template <class T>
  T operator[](const Field<T>& field) const {
    const Value* v = find(field.name);
    if (v == nullptr) return T{};
    if (const T* typed = v->get_if<T>()) return *typed;
    return T{};
  }
  // A text field's value padded with blanks to its width in the row's table: what the suite's
  // own files hold, since the store keeps texts without trailing blanks. Devices and files
  // that take a value "as stored" are sent this. A memo, or a field the table lacks, reads
  // as it is.
  std::string as_stored(const Field<Text>& field) const;
  // The stored value of a field by name; null when the row's table has no such field.
  Value value(std::string_view field_name) const;
  bool has(const FieldInfo& field) const { return find(field.name) != nullptr; }
  bool has(std::string_view field_name) const { return find(field_name) != nullptr; }

  // The record number: the stored row's rowid, negative for a row appended but not yet
  // committed, 0 for a blank row (past the end of a table).
  Int recno() const { return recno_; }
  bool blank() const { return recno_ == 0; }
  bool deleted() const { return deleted_; }
  // Name, kind, width and decimals of the row's fields, in table order.
  std::span<const FieldInfo> fields() const;

 private:
  friend struct RowAccess;
  const Value* find(std::string_view name) const;

  std::shared_ptr<const Layout> layout_;
  SharedValues values_;  // set whenever layout_ is
  Int recno_ = 0;
  bool deleted_ = false;
  std::uint64_t version_ = 0;  // the version of the pending row it shows, 0 for none
};

}  // namespace dilna
