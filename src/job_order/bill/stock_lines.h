#pragma once
// Reserved and ordered material on the bill: one phase, run once for the reservations and once
// for the purchase-order lines, which differ only in the table of differences it is given.
#include "base/decimal.h"
#include "job_order/state/bill_run.h"
#include "job_order/state/job_order.h"

namespace dilna {

// Pure: the quantity text of a reservation or order line, right-aligned in `width`: no
// decimals when whole, one when ten times it is whole, else two.
Text stock_quantity_text(const Decimal& quantity, std::size_t width);

// The reservations phase and the purchase-orders phase of a run.
void reservations_section(JobOrder& order, BillRun& run);
void purchase_orders_section(JobOrder& order, BillRun& run);

}  // namespace dilna
