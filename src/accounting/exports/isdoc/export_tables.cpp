/*
 * Looks a table up in the session by name first and resolves a stored path only when that finds
 * nothing. Whatever gets opened here has its alias recorded in `opened_`, the list the destructor
 * closes from, so the caller's own tables stay open.
 */
#include "accounting/exports/isdoc/export_tables.h"

#include <algorithm>

#include "accounting/foundation/document_state.h"
#include "accounting/foundation/folders.h"
#include "accounting/foundation/table_session.h"
#include "host/context.h"
#include "tables/data_session.h"

namespace dilna {

// `folder_` must stay declared before `tables_folder_`, which is built from it.
ExportTables::ExportTables(Context& context, const AccountingFolders& folders)
    : context_(context), folder_(folders.OgCesta_data1), tables_folder_(context, folder_) {}

ExportTables::~ExportTables() {
  for (auto it = opened_.rbegin(); it != opened_.rend(); ++it) {
    // The try sits inside the loop so that one failed close does not keep the remaining tables
    // open.
    try {
      context_.data->close(*it);
    } catch (...) {  // closing never hides what ended the call
    }
  }
}

std::string ExportTables::path_of(const TableDef& table) { return tables_folder_.path_of(table.name); }

Table& ExportTables::open(const TableDef& table, Buffering buffering) {
  // A table already open keeps its own buffering; the argument is ignored.
  if (Table* found = context_.data->find(table.name)) return *found;
  return open_at(table, path_of(table), buffering);
}

Table& ExportTables::open_at(const TableDef& table, const std::string& path, Buffering buffering) {
  const std::string alias(table.name);
  Table& opened = context_.data->open(
      path, {.alias = alias, .database = std::string(accounting_database), .buffering = buffering, .def = &table});
  // Recorded only after the open succeeded; if it throws, there is nothing to close.
  opened_.push_back(alias);
  return opened;
}

bool ExportTables::available(const TableDef& table) {
  return context_.data->find(table.name) != nullptr || context_.data->exists(path_of(table));
}

bool ExportTables::opened_here(const TableDef& table) const {
  return std::find(opened_.begin(), opened_.end(), table.name) != opened_.end();
}

// The path is made once for both the test and the opening.
Table* ExportTables::open_if_stored(const TableDef& table) {
  if (Table* found = context_.data->find(table.name)) return found;
  const std::string path = path_of(table);
  return context_.data->exists(path) ? &open_at(table, path, Buffering::none) : nullptr;
}

}  // namespace dilna
