#include "accounting/writers/running_balance.h"

#include "base/text.h"
#include "schema/open_items.h"
#include "tables/table.h"

namespace dilna {

void recompute_open_item(Table& fi_parov, Int document_id, std::string_view subsystem, const Decimal& total) {
  Decimal balance = total;
  for (Row row : fi_parov.find(fi_parov::XID_1, document_id).all()) {
    if (text::trim(row[fi_parov::subsystem_1]) != subsystem) continue;
    fi_parov.set(row, fi_parov::castka, balance);
    balance -= row[fi_parov::splaceno];
  }
}

}  // namespace dilna
