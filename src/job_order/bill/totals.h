#pragma once
// The money that closes the bill: the derived families of totals per VAT class, the order's
// financial items, and the final totals with the surcharge, the deposits and the cash rounding.
#include "job_order/state/bill_run.h"
#include "job_order/state/job_order.h"

namespace dilna {

// Pure: the sums over the classes of a family's bases, discounts and values after discount.
void sum_classes(TotalsFamily& family);
// Pure: a family that is the class-by-class sum of two others, VAT included.
TotalsFamily add_families(const TotalsFamily& x, const TotalsFamily& y);

// reob, maro and zaka from the sections' families (rekapitu_finalni_hodnoty).
void rekapitu_finalni_hodnoty(JobOrder& order);
// Adds the order's active financial items to the fina members and writes their bill rows; false
// when the table is not open or the order has none (zapocitej_financni_polozky).
bool zapocitej_financni_polozky(JobOrder& order, BillRun& run);
// The final totals, the cash-rounded final price and the total with VAT (rekapitu_zaro). The
// rounding reads the order's stored row, as `stored_order` gives it, or looks it up.
void rekapitu_zaro(JobOrder& order, int sign);
void rekapitu_zaro(JobOrder& order, int sign, const std::optional<Row>& stored_order);
// The final price as text in the host's second currency, when the host shows one and the
// order is billed in the home currency (knm2e); otherwise oknm2e.cCastka keeps its text.
void knm2e(JobOrder& order);

}  // namespace dilna
