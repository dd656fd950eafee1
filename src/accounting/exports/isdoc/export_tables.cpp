#include "accounting/exports/isdoc/export_tables.h"

#include <algorithm>

#include "accounting/foundation/document_state.h"
#include "accounting/foundation/folders.h"
#include "accounting/foundation/table_session.h"
#include "host/context.h"
#include "tables/data_session.h"

namespace dilna {

ExportTables::ExportTables(Context& context, const AccountingFolders& folders)
    : context_(context), folder_(folders.OgCesta_data1) {}

ExportTables::~ExportTables() {
  for (auto it = opened_.rbegin(); it != opened_.rend(); ++it) {
    try {
      context_.data->close(*it);
    } catch (...) {  // closing never hides what ended the call
    }
  }
}

Table& ExportTables::open(const TableDef& table, Buffering buffering) {
  const std::string alias(table.name);
  if (Table* found = context_.data->find(alias)) return *found;
  Table& opened = context_.data->open(
      real_suite_path(context_, folder_ + alias),
      {.alias = alias, .database = std::string(accounting_database), .buffering = buffering, .def = &table});
  opened_.push_back(alias);
  return opened;
}

bool ExportTables::available(const TableDef& table) {
  return context_.data->find(table.name) != nullptr ||
         context_.data->exists(real_suite_path(context_, folder_ + std::string(table.name)));
}

bool ExportTables::opened_here(const TableDef& table) const {
  return std::find(opened_.begin(), opened_.end(), table.name) != opened_.end();
}

Table* ExportTables::open_if_stored(const TableDef& table) { return available(table) ? &open(table) : nullptr; }

}  // namespace dilna
