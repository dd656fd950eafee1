#include "application/record.h"

#include <algorithm>

#include "base/text.h"

namespace dilna {

// Member names compare as the suite's do, in any letter case: a default for "O_NASTAV" sets
// the row's field o_nastav.
Value Record::value(std::string_view name) const {
  if (auto it = set_.find(text::lower(name)); it != set_.end()) return it->second;
  return row_.value(name);
}

bool Record::has(std::string_view name) const { return set_.contains(text::lower(name)) || row_.has(name); }

void Record::set(std::string_view name, Value value) {
  const bool added = std::any_of(added_.begin(), added_.end(),
                                 [&](const std::string& a) { return text::equal_ignoring_case(a, name); });
  if (!row_.has(name) && !added) added_.emplace_back(name);
  set_.insert_or_assign(text::lower(name), std::move(value));
}

std::vector<std::string> Record::names() const {
  std::vector<std::string> names;
  for (const FieldInfo& f : row_.fields()) names.emplace_back(f.name);
  names.insert(names.end(), added_.begin(), added_.end());
  return names;
}

}  // namespace dilna
