#pragma once
// The list-205 rule of an item row whose kind no workshop or vehicle-sale rule covers (kinds of
// 110 and more on an invoice; 110 to 139 and 210 to 229 on a cash document): its revenue
// account and centre, and the cost-line values of its cost row.
#include <string>

#include "accounting/posting/account_rules.h"

namespace dilna {

// What the search reads of the document and the row.
struct ItemKindRuleKeys {
  Int application = 0;      // `_id_aplikace`
  std::string job_order;    // the row's job order, trimmed
  std::string cost_centre;  // the document's centre `_stredisko`, trimmed
  Int warehouse = 0;        // the row's warehouse; 0 when none
  Int kind = 0;             // the row's item kind
};

// The first rule that fits, from the most specific key to the most general: by job-order series
// for the applications 201 to 269, else by the document's centre, then by warehouse; then an
// empty key of the kind, any key of the kind, an empty key of any kind. A rule found gives
// account, centre, cost account and cost centre, and the stock account when it names one; none
// found empties all four, the stock account staying as it was.
RowAccounts item_kind_rule_205(const CodeList& rules, const ItemKindRuleKeys& keys, CostLine& cost);

}  // namespace dilna
