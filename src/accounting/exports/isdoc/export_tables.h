#pragma once
// The accounting tables of one export call: a table found open in the caller's session is used
// as it stands; one that the call opens itself is opened shared and closed again when the call
// ends, on every exit.
#include <string>
#include <vector>

#include "accounting/foundation/folders.h"
#include "tables/field.h"
#include "tables/table.h"

namespace dilna {

struct Context;
struct AccountingFolders;

class ExportTables {
 public:
  ExportTables(Context& context, const AccountingFolders& folders);
  ~ExportTables();  // closes what it opened, the last opened first
  ExportTables(const ExportTables&) = delete;
  ExportTables& operator=(const ExportTables&) = delete;

  // The table under its own name as alias, opened with `buffering` when the call opens it. A
  // missing table raises Error (file_missing).
  Table& open(const TableDef& table, Buffering buffering = Buffering::none);
  // Nothing when the table is not open and not stored.
  Table* open_if_stored(const TableDef& table);
  // Whether the table is open or stored.
  bool available(const TableDef& table);
  // Whether this call opened the table itself.
  bool opened_here(const TableDef& table) const;

 private:
  std::string path_of(const TableDef& table);  // the stored table's real path
  Table& open_at(const TableDef& table, const std::string& path, Buffering buffering);

  Context& context_;
  std::string folder_;
  SuiteFolder tables_folder_;  // resolves `folder_` once for the call's tables
  std::vector<std::string> opened_;
};

}  // namespace dilna
