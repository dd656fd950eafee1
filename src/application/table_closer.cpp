/*
 * Lends tables by alias and remembers which ones it had to open, so that only those are closed at
 * the end.
 */
#include "application/table_closer.h"

#include <algorithm>

#include "base/text.h"
#include "tables/table.h"

namespace dilna {

// Closes in reverse order of opening; an alias already closed by someone else is skipped.
TableCloser::~TableCloser() {
  for (auto it = opened_.rbegin(); it != opened_.rend(); ++it)
    if (session_.is_open(*it)) session_.close(*it);
}

Table& open_unless_open(DataSession& session, std::string_view alias, const std::filesystem::path& path,
                        OpenOptions options) {
  // A table already open is returned as it is: `path` and `options` play no part.
  if (Table* open = session.find(alias)) return *open;
  options.alias = std::string(alias);
  return session.open(path, options);
}

std::optional<Row> first_live_row(const Table& table) {
  for (const Row& row : table.all())
    if (!row.deleted()) return row;
  return std::nullopt;
}

Table& TableCloser::use(std::string_view alias, const std::filesystem::path& path, OpenOptions options) {
  // Asked before the opening, since afterwards the alias is open either way.
  const bool was_open = session_.find(alias) != nullptr;
  Table& table = open_unless_open(session_, alias, path, std::move(options));
  if (!was_open) opened_.emplace_back(alias);
  return table;
}

bool TableCloser::opened_here(std::string_view alias) const {
  return std::any_of(opened_.begin(), opened_.end(),
                     [&](const std::string& a) { return text::equal_ignoring_case(a, alias); });
}

}  // namespace dilna
