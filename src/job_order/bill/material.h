#pragma once
// Issued material on the bill: the order's stock movements and the parent's shared ones, their
// pricing, popup lines, totals per VAT class and the grouped bill lines.
#include "base/decimal.h"
#include "job_order/state/bill_run.h"
#include "job_order/state/job_order.h"
#include "tables/row.h"

namespace dilna {

// The values a movement is billed at on this order.
struct MovementValues {
  Decimal quantity;     // q: the issued quantity, signed by the run
  Decimal share;        // s
  Decimal net_price;    // p
  Decimal base_price;   // b
  Decimal discount;     // d, per cent
  bool parent = false;  // the movement is the parent order's
};
MovementValues movement_values(const Row& movement, const BillRun& run);

// Pure: the unit prices under VAT per item, so that the gross unit price at the standard rate
// has whole cents. The share is applied afterwards, once, like every other amount.
void whole_cent_prices(MovementValues& v, const Decimal& standard_rate);

// What a movement adds: the net amount q x p x s and its parts.
struct MovementAmounts {
  Decimal net;       // round2(q x p x s)
  Decimal base;      // q x b x s
  Decimal discount;  // q x b x s x d / 100
};
MovementAmounts price_movement(const MovementValues& v);

// The opening, title and column-caption rows of a stock section of the bill (`kod`), whose title
// is the host text of `title_key`.
void write_stock_headings(const Context& context, Table& bill, Int kod, std::string_view title_key);

// The part number as ordered, for a movement (from its link to the purchase-order line), a
// reservation (from its purchase-order line) or a purchase-order line (`sjkpovn`, given); empty
// when none, and for every kind of row while the links of movements (SKIDRO) are not open.
Text puvodni_dil_of_movement(const Context& context, Int movement_id);
Text puvodni_dil_of_reservation(const Context& context, Int order_line_id);
Text puvodni_dil_of_purchase_line(const Context& context, const Text& ordered);

// The issued-material section of a run.
void material_section(JobOrder& order, BillRun& run);

}  // namespace dilna
