// The amounts of a priced or deposit row: the unit price without VAT, the base, the VAT and the
// total, by the VAT mode. Net prices are taken as they stand; a gross price gives up the VAT it
// contains, computed by the mode's method.
#include "accounting/writers/row_write.h"
#include "schema/invoices.h"

namespace dilna {
namespace {

struct RowAmounts {
  Decimal unit, base, vat;
};

void set_amounts(RowWrite& r, const RowAmounts& a) {
  r.set(fi_radky::cena_jed, a.unit);
  r.set(fi_radky::cast_b_d, a.base);
  r.set(fi_radky::cast_dph, a.vat);
  r.set(fi_radky::cast_kc, a.base + a.vat);
}

// Prices without VAT: the base is the line total or quantity x unit price; free VAT (-2) takes
// the line's own VAT amount.
RowAmounts net_amounts(const InvoiceLine& line, Int mode, bool line_total) {
  const Decimal price = or_zero(line.unit_price), quantity = or_zero(line.quantity);
  RowAmounts a{.unit = line_total ? price / quantity : price, .base = line_total ? price : quantity * price};
  a.vat = mode == -2 ? or_zero(line.vat_amount) : a.base / Decimal(100) * or_zero(line.vat_rate);
  return a;
}

// Gross prices: the unit price, or the base of a line total, is the price less the VAT it
// contains. The VAT is what the gross amount holds above the base.
RowAmounts gross_amounts(RowWrite& r, int method, bool line_total) {
  const Decimal price = or_zero(r.line.unit_price), quantity = or_zero(r.line.quantity);
  RowAmounts a;
  if (line_total) {
    a.base = price - r.vat(price, method);
    a.unit = a.base / quantity;
  } else {
    a.unit = price - r.vat(price, method);
    a.base = quantity * a.unit;
  }
  a.vat = (line_total ? price : quantity * price) - a.base;
  return a;
}

// The calculator's method of a gross VAT mode: -1 by the coefficient, 1 through the base, the
// others by their own number.
int gross_method(Int mode) {
  return mode == -1 ? vat_method::coefficient : mode == 1 ? vat_method::through_base : int(mode);
}

// VAT mode 1 on a priced row: the VAT is added to the base at the line's rate, and a unit price
// above one piece loses the VAT of all its pieces, per piece, where the document rounds so.
RowAmounts through_base_item(RowWrite& r, bool line_total) {
  const InvoiceLine& line = r.line;
  const Decimal price = or_zero(line.unit_price), quantity = or_zero(line.quantity);
  RowAmounts a = gross_amounts(r, vat_method::through_base, line_total);
  if (!line_total && r.write.differs.unit_price_quantity_rule && quantity.abs() > Decimal(1)) {
    a.unit = price - (r.vat(price * quantity, vat_method::through_base) / quantity).money();
    a.base = quantity * a.unit;
  }
  a.vat = a.base / Decimal(100) * or_zero(line.vat_rate);
  return a;
}

}  // namespace

Decimal RowWrite::vat(const Decimal& amount, int method) const {
  const InvoiceInputs& in = write.in();
  const bool host = write.differs.host_rounds_rows;
  const TechnicalContext& tc = write.context.goTC;
  const Int rounding = host ? tc.idph_zaok : in._zp_zaok_dph.value_or(tc.idph_zaok);
  const Int decimals = host ? tc.idph_desm : in._zaok_dph.value_or(tc.idph_desm);
  return write.invoice.common.oDPH.dph(amount, or_zero(line.vat_rate), method, rounding, decimals).money();
}

void price_item(RowWrite& r) {
  const Int mode = r.write.in()._druh_vyp_dph.value_or(0);
  const bool line_total = price_is_line_total(r.line, mode);
  switch (mode) {
    case -1:
    case 5:
    case 6:  // a gross unit price: the row's total is exactly the gross line amount
      return set_amounts(r, gross_amounts(r, gross_method(mode), line_total));
    case 1:
      return set_amounts(r, through_base_item(r, line_total));
    default:  // 0 and free VAT: prices without VAT
      return set_amounts(r, net_amounts(r.line, mode, line_total));
  }
}

void price_deposit(RowWrite& r) {
  // The base is quantity x unit price. Only an advance invoice's item may give its line total
  // instead, and then the price counts once, as the sums and the stated totals count it.
  const Int mode = r.write.in()._druh_vyp_dph.value_or(0);
  const bool line_total = price_is_line_total(r.line, mode);
  if (mode == 0 || mode == -2) return set_amounts(r, net_amounts(r.line, mode, line_total));
  set_amounts(r, gross_amounts(r, gross_method(mode), line_total));
}

}  // namespace dilna
