/*
 * Opens accounting tables for one call and keeps a list of the aliases it opened itself, so that
 * tables already open survive `close_own`. The start database is noted at construction, before any
 * open. Nothing is closed when the object ends: the caller has to call `close_own` and
 * `close_database`.
 */
#include "accounting/foundation/own_tables.h"

#include <algorithm>

#include "accounting/foundation/folders.h"
#include "accounting/foundation/table_session.h"
#include "host/context.h"
#include "tables/data_session.h"

namespace dilna {

OwnTables::OwnTables(Context& context)
    : folders(accounting_folders(context)), context_(context), database_(context.data->current_database()) {}

Table& OwnTables::open(std::string_view name, std::string_view alias, Buffering buffering) {
  DataSession& data = *context_.data;
  // An alias found open is returned as it is, whatever `buffering` asks, and is not listed.
  if (Table* open = data.find(alias)) return *open;
  Table& table =
      data.open(real_suite_path(context_, folders.OgCesta_data1 + std::string(name)),
                {.alias = std::string(alias), .database = std::string(accounting_database), .buffering = buffering});
  // Listed only after the open succeeded; a raised Error leaves the list unchanged.
  opened_.emplace_back(alias);
  return table;
}

bool OwnTables::opened_here(std::string_view alias) const {
  return std::find(opened_.begin(), opened_.end(), alias) != opened_.end();
}

void OwnTables::record(std::string_view object, const Error& error) const {
  DialogSuppressed quiet(context_.goEr);
  context_.goEr.Handle(object, error, context_.data_session_id);
}

void OwnTables::close_own() {
  DataSession& data = *context_.data;
  for (const std::string& alias : opened_)
    if (data.is_open(alias)) data.close(alias);
  // Emptied so that a second call closes nothing.
  opened_.clear();
}

void OwnTables::close_database() {
  DataSession& data = *context_.data;
  for (int attempt = 0; attempt < 2 && data.is_database_open(accounting_database); ++attempt)
    data.close_database(accounting_database);
  if (!database_.empty() && data.is_database_open(database_)) data.set_current_database(database_);
}

}  // namespace dilna
