#pragma once
// The contract-price section of the bill: the agreed lines of the order in REKAPISMLC, and the
// common module's price adjuster, which may move the order's values towards the agreed price.
#include <optional>

#include "host/class_registry.h"
#include "job_order/state/bill_run.h"
#include "job_order/state/job_order.h"

namespace dilna {

// The common module's contract-price adjuster (class zak_smlc). It may change any value of
// the order that the final totals read, and says so in lAdjustChanged.
class ContractPriceAdjuster : public HostObject {
 public:
  virtual void _adjust_price(JobOrder& order) = 0;
  // Nothing when the adjuster has no such member.
  virtual std::optional<bool> lAdjustChanged() const = 0;
};

// Writes the contract-price section and lets the adjuster adjust the order; the final totals
// are recomputed with the run's sign when it reports a change (rekapitu_smluvni_cena_zakazky).
// Nothing without a contract price.
void rekapitu_smluvni_cena_zakazky(JobOrder& order, const BillRun& run);

}  // namespace dilna
