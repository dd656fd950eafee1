#pragma once
// What one write reads again and again of the tables that it does not change itself: the
// settings row, the code lists and the chart's accounts. While a write holds the write gate of
// an installation, nobody else stores anything there, so a row of that installation read under
// the gate stays true for as long as the write holds it. A write keeps such reads for its own
// life only, so nothing it read survives to the next write; a table of another installation,
// or any table before the write holds its gate, is read afresh every time.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/value.h"
#include "tables/row.h"

namespace dilna {

class Table;
class WriteGate;

// The rows of one code list in code order, equal codes in the order they were stored.
using ListRows = std::shared_ptr<const std::vector<Row>>;

class GatedReads {
 public:
  // From now on reads of the installation whose gate this is are kept. The caller holds the
  // gate for as long as this object lives.
  void keep_under(WriteGate& gate) { gate_ = &gate; }
  // The gate is let go: nothing read so far is kept, and what is read from now on is not.
  void release();

  // The settings row: the first row of `uc_nast`; a blank one is appended only to an empty table.
  // The row stays valid while this object lives; a read afresh replaces it.
  const Row& settings(Table& uc_nast);
  // The rows of list `list` of the code-list table `ci_polo`.
  ListRows code_list(const Table& ci_polo, Int list);
  // The row of the chart `uc_osno` with the trimmed account number `number`, if any.
  std::optional<Row> account(const Table& uc_osno, std::string_view number);

 private:
  // Whether the table's rows may be kept: it is stored in the installation whose gate is held.
  bool kept(const Table& table) const;
  // A kept read names its table and whether the session hid deleted rows when it was made.
  struct Source {
    const Table* table = nullptr;
    bool hides_deleted = false;
    auto operator<=>(const Source&) const = default;
  };
  static Source source_of(const Table& table);

  WriteGate* gate_ = nullptr;
  std::optional<Source> settings_source_;
  Row settings_;
  std::map<std::pair<Source, Int>, ListRows> lists_;
  std::map<std::pair<Source, std::string>, std::optional<Row>> accounts_;
};

// The first row of a code list read before whose trimmed code equals the trimmed `code`.
std::optional<Row> first_with_code(const ListRows& rows, std::string_view code);

}  // namespace dilna
