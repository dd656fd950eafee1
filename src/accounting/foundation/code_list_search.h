#pragma once
// Code lists held in memory and the ordered search over them. A list is read once per operation into
// memory, in the order its rows were stored; a search is a list of steps, each a set of
// conditions, and takes the first row that the first successful step finds.
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/value.h"
#include "schema/code_lists.h"
#include "tables/table.h"

namespace dilna {

// The rows of one code list, in stored order, with their texts trimmed.
class CodeList {
 public:
  CodeList() = default;
  explicit CodeList(std::vector<Row> rows) : rows_(std::move(rows)) {}
  std::span<const Row> rows() const { return rows_; }
  bool empty() const { return rows_.empty(); }
  // The first row whose trimmed code equals `code` exactly.
  std::optional<Row> with_code(std::string_view code) const;
  // The first row whose trimmed code begins with the trimmed `prefix`.
  std::optional<Row> code_beginning(std::string_view prefix) const;
  // The first row whose trimmed code begins with `code`, or nothing.
  bool any_code_begins_with(std::string_view code) const { return code_beginning(code).has_value(); }

 private:
  std::vector<Row> rows_;
};

// Reads list `number` of the code-list table: its rows in the order in which they were stored.
CodeList read_code_list(const Table& ci_polo, Int number);

// A trimmed text of a code-list row.
std::string value_of(const Row& row, const Field<Text>& field);

// One step of an ordered search: conditions that a row must all fulfil. A step may be left out
// altogether (`made` false), as when it asks for a group that the document does not have.
struct SearchStep {
  std::vector<std::function<bool(const Row&)>> conditions;
  bool made = true;
};

// The first row that the first successful step finds, steps tried in order.
std::optional<Row> first_match(const CodeList& list, std::span<const SearchStep> steps);
bool fulfils(const Row& row, const SearchStep& step);

}  // namespace dilna
