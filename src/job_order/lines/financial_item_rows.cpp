// A financial item of the order (a fee or a charge from the code list) as a row triple: one
// piece at the item's base, signed by the run, with the code list's operation.
#include "job_order/lines/document_rows.h"
#include "schema/stock_orders.h"

namespace dilna {

void write_financial_item_row(LineRun& r, const Row& item, const Row& kind) {
  const Int vat_type = item[zak_finpol::typdph];
  const Decimal sign = Decimal(r.sign());
  const Decimal base = item[zak_finpol::zaklad_dph];
  BilledLine line;
  line.name = text::rtrim(kind[dfinpol::popis]);
  line.unit = Text();
  line.quantity = sign;
  line.unit_price = base;
  line.cash_amount = base * sign;
  // An item without a VAT type is taxed at the basic rate.
  line.vat_rate = r.document_rate(vat_type == 0 ? 1 : static_cast<int>(vat_type));
  line.kind_code = kind[dfinpol::cislo_oper];
  line.warehouse = 0;
  line.non_tax = vat_type == 4;
  line.internal_without_details = true;
  append_row_triple(r, line);
}

}  // namespace dilna
