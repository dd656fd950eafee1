#pragma once
// A settings record: a copied row read through the schema's typed fields, plus the members
// that the loaders set or add afterwards (a branch's override, a currency's rate). The table
// is not touched: the record is the module's own copy.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/value.h"
#include "tables/field.h"
#include "tables/row.h"

namespace dilna {

class Record {
 public:
  Record() = default;  // no fields at all
  explicit Record(Row row) : row_(std::move(row)) {}

  template <class T>
  T operator[](const Field<T>& field) const {
    const Value v = value(field.name);
    if (const T* typed = v.get_if<T>()) return *typed;
    return T{};
  }
  // The member's value, its name in any letter case; null when the record has no such member.
  Value value(std::string_view name) const;
  bool has(std::string_view name) const;
  bool has(const FieldInfo& field) const { return has(field.name); }

  // Sets a member, adding it when the record has none of that name.
  void set(std::string_view name, Value value);
  template <class T>
  void set(const Field<T>& field, const T& value) {
    set(field.name, Value(value));
  }

  // The names of the record's members: the row's fields in order, then the added ones.
  std::vector<std::string> names() const;
  const Row& row() const { return row_; }

 private:
  Row row_;
  std::map<std::string, Value, std::less<>> set_;  // by the member name in small letters
  std::vector<std::string> added_;                 // members the row lacks, in the order they were added
};

}  // namespace dilna
