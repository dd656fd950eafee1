#include "application/table_closer.h"

#include <algorithm>

#include "base/text.h"

namespace dilna {

TableCloser::~TableCloser() {
  for (auto it = opened_.rbegin(); it != opened_.rend(); ++it)
    if (session_.is_open(*it)) session_.close(*it);
}

Table& TableCloser::use(std::string_view alias, const std::filesystem::path& path, OpenOptions options) {
  if (Table* open = session_.find(alias)) return *open;
  options.alias = std::string(alias);
  Table& table = session_.open(path, options);
  opened_.emplace_back(alias);
  return table;
}

bool TableCloser::opened_here(std::string_view alias) const {
  return std::any_of(opened_.begin(), opened_.end(),
                     [&](const std::string& a) { return text::equal_ignoring_case(a, alias); });
}

}  // namespace dilna
