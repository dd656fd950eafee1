#include "accounting/posting/transaction_end.h"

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

}  // namespace dilna
