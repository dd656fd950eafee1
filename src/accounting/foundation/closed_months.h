#pragma once
// The last closed month of a ledger subsystem, which every writer, the reopening, the
// cancellation and the posting hold a document's accounting month against.
#include <optional>
#include <string_view>

#include "base/date.h"

namespace dilna {

class Table;

// `uzav_mesic` of the first row of `stav_sys`, in stored order, whose trimmed subsystem is
// `subsystem` exactly ("VYF", "POK", "SKL"); none without such a row, and then no month counts
// as closed. A subsystem that only begins with another is another subsystem.
std::optional<Date> last_closed_month(const Table& states, std::string_view subsystem);

}  // namespace dilna
