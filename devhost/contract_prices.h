#pragma once
// The common module of the stand-in host, as far as dilna-host needs one: its contract-price
// adjuster. Its other classes are not installed, so the job order goes without a searcher,
// discounts and tablet values, as it does without the module.
#include "host/common_module.h"

namespace dilna::devhost {

// Makes the contract-price adjuster `zak_smlc`, which moves the order's values to the agreed
// lines: the documents bill those lines in place of the work and parts, so the bill's final
// totals, which the documents' stated totals come from, must be theirs too.
class PriceAdjustingModule final : public CommonModule {
 public:
  std::unique_ptr<OrderSearcher> zak_vyhledavac() override { return nullptr; }
  std::unique_ptr<DiscountObject> zak_slevy(DataSession&) override { return nullptr; }
  std::unique_ptr<TabletValues> zak_tablet() override { return nullptr; }
  std::unique_ptr<HostObject> create_object(std::string_view class_name, std::string_view library, ClassSource source,
                                            Context& context) override;
};

}  // namespace dilna::devhost
