#pragma once
// Rows of the sample installation written field by field, by name.
#include <initializer_list>
#include <string_view>
#include <utility>

#include "base/value.h"
#include "tables/table.h"

namespace dilna::devhost {

using Fields = std::initializer_list<std::pair<std::string_view, Value>>;

// Appends one row with the given fields; the others stay blank.
inline void add(Table& table, Fields fields) {
  Row row = table.append();
  for (const auto& [name, value] : fields) table.set_value(row, name, value);
}

}  // namespace dilna::devhost
