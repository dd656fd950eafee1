#include "accounting/foundation/code_list_search.h"

#include <algorithm>

#include "base/text.h"

namespace dilna {

std::string value_of(const Row& row, const Field<Text>& field) { return text::trim(row[field]); }

std::optional<Row> CodeList::with_code(std::string_view code) const {
  const std::string wanted = text::trim(code);
  for (const Row& row : rows_)
    if (value_of(row, ci_polo::cislo_po) == wanted) return row;
  return std::nullopt;
}

std::optional<Row> CodeList::code_beginning(std::string_view prefix) const {
  const std::string wanted = text::trim(prefix);
  for (const Row& row : rows_)
    if (text::starts_with(value_of(row, ci_polo::cislo_po), wanted)) return row;
  return std::nullopt;
}

CodeList read_code_list(const Table& ci_polo, Int number) {
  std::vector<Row> rows = ci_polo.find(ci_polo::CI_PO, number).all();
  // Stored rows carry their rowid; rows appended and not yet committed carry -1, -2, ... and
  // come after every stored row, in the order they were appended.
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    const bool a_stored = a.recno() > 0, b_stored = b.recno() > 0;
    if (a_stored != b_stored) return a_stored;
    return a_stored ? a.recno() < b.recno() : a.recno() > b.recno();
  });
  return CodeList(std::move(rows));
}

bool fulfils(const Row& row, const SearchStep& step) {
  return std::all_of(step.conditions.begin(), step.conditions.end(), [&](const auto& c) { return c(row); });
}

std::optional<Row> first_match(const CodeList& list, std::span<const SearchStep> steps) {
  for (const SearchStep& step : steps) {
    if (!step.made) continue;
    for (const Row& row : list.rows())
      if (fulfils(row, step)) return row;
  }
  return std::nullopt;
}

}  // namespace dilna
