#pragma once
// The bill by job (rekapitu_joby): the final bill regrouped into one block per job, each with
// the job's title, only the job's own lines, the job's own subtotals and the job's total.
#include <optional>

#include "job_order/state/bill_run.h"
#include "job_order/state/job_order.h"

namespace dilna {

// The amounts a job's block writes into its copies of the bill's subtotal rows, by section
// code and row kind; nothing where the row keeps the whole order's amount.
std::optional<Decimal> job_subtotal(const JobValues& job, Int kod, Int nadpis, bool split_mj);
// The job's total: its printed labour, reservations, purchase orders and issued material,
// package items included.
Decimal job_total(const JobValues& job);

// Builds rekapitu_joby from the finished bill; false, with no rekapitu_joby, when jobs are off
// or the order's variant bills without them (rekapitu_tisk_joby).
bool rekapitu_tisk_joby(JobOrder& order, const BillRun& run);

// The same from the last run's bill, for a host to call, in two points otherwise: the blocks are
// the order's own jobs by job number, with the unassigned lines last only when the bill names
// one, and each block shows its own subtotals but the whole order's discounts
// (rekapitu_tisk_joby_new).
bool rekapitu_tisk_joby_new(JobOrder& order);

}  // namespace dilna
