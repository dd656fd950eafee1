#pragma once
// Un-posting (oduct): the journal documents of a document and their lines are deleted from
// the buffers and its posted flag cleared, unless a journal lies in a closed VAT period.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "accounting/posting/journal.h"
#include "accounting/posting/posted_document.h"

namespace dilna {

struct Context;

struct UnpostingOutcome {
  bool done = false;
  int code = 0;          // 0, or result_code::closed_vat_period
  std::string text;      // popischyby of a refusal
  std::string log_line;  // the change-log line written
};

// Un-posts the current invoice or cash document. `change_log` receives the line; without one
// the line goes to the change log.
UnpostingOutcome unpost(const Context& ctx, LedgerTables& ledger, Table& headers, Row& header,
                        const std::function<void(std::string_view)>& change_log = {});

}  // namespace dilna
