/*
 * Closes every open transaction level, whatever the nesting depth, by looping until the
 * connection's level is zero. Of the two routines, only the writer's own catches a failing commit,
 * logs it and then takes the rollback path.
 */
#include "accounting/posting/transaction_end.h"

#include "accounting/foundation/class_names.h"
#include "accounting/foundation/table_session.h"
#include "base/error.h"
#include "host/context.h"
#include "host/error_handler.h"
#include "tables/connections.h"
#include "tables/data_session.h"

namespace dilna {

void end_write_transaction(DataSession& session, bool ok, std::span<const std::string_view> tables) {
  Connections& c = session.connections();
  if (ok) {
    while (c.level() > 0) c.end();
    return;
  }
  while (c.level() > 0) c.rollback();
  for (std::string_view alias : tables)
    if (Table* t = session.find(alias)) t->revert();
}

bool end_own_write_transaction(Context& context, const DocumentCommon& document, bool ok,
                               std::span<const std::string_view> tables) {
  Connections& c = context.data->connections();
  bool commit_failed = false;
  try {
    if (ok) {
      while (c.level() > 0) c.end();
      return true;
    }
  } catch (const Error& error) {
    log_failed_commit(context, class_name(document.kind), error);
    commit_failed = true;
  }
  while (c.level() > 0) c.rollback();
  drop_operation_changes(context, document, tables);
  // A rollback asked for with `ok` false also returns true, so the result alone does not tell that
  // the write was stored.
  return !commit_failed;
}

// The suppression lasts as long as `quiet` lives, so it must stay a named object declared before
// Handle is called.
void log_failed_commit(Context& context, std::string_view object, const Error& error) {
  DialogSuppressed quiet(context.goEr);
  context.goEr.Handle(object, error, context.data_session_id);
}

}  // namespace dilna
