#include "accounting/foundation/closed_months.h"

#include "base/text.h"
#include "schema/ledger.h"
#include "tables/table.h"

namespace dilna {

std::optional<Date> last_closed_month(const Table& states, std::string_view subsystem) {
  for (const Row& row : states.all())
    if (text::trim(row[stav_sys::subsystem]) == subsystem) return row[stav_sys::uzav_mesic];
  return std::nullopt;
}

}  // namespace dilna
