#pragma once
// The package section of the bill: each package the sections set aside as one priced line
// followed by its items.
#include <vector>

#include "job_order/state/bill_run.h"
#include "job_order/state/job_order.h"
#include "schema/packages.h"

namespace dilna {

// The distinct package codes of the package items, in ascending order.
std::vector<Text> package_codes(const Table& packages);

// Appends the package section to the bill (rekapitu_pakety); nothing when no item was set aside.
void rekapitu_pakety(JobOrder& order, BillRun& run);

}  // namespace dilna
