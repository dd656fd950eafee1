#include "application/record.h"

#include <algorithm>

namespace dilna {

Value Record::value(std::string_view name) const {
  if (auto it = set_.find(name); it != set_.end()) return it->second;
  return row_.value(name);
}

bool Record::has(std::string_view name) const { return set_.contains(name) || row_.has(name); }

void Record::set(std::string_view name, Value value) {
  if (!row_.has(name) && std::find(added_.begin(), added_.end(), name) == added_.end()) added_.emplace_back(name);
  set_.insert_or_assign(std::string(name), std::move(value));
}

std::vector<std::string> Record::names() const {
  std::vector<std::string> names;
  for (const FieldInfo& f : row_.fields()) names.emplace_back(f.name);
  names.insert(names.end(), added_.begin(), added_.end());
  return names;
}

}  // namespace dilna
