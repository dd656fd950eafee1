#include "devhost/contract_prices.h"

#include "job_order/bill/bill_common.h"
#include "job_order/bill/contract_price.h"
#include "job_order/loading/steps.h"
#include "schema/order_jobs.h"
#include "tables/table.h"

namespace dilna::devhost {
namespace {

// The agreed lines take the place of everything the final totals add up before deposits: the
// labour and material, at no discount, each line in the class of its VAT type; reservations,
// purchase orders, the surcharge and the financial items get no document row under a contract
// price, so they leave the totals too. The deposits stay, as their rows do.
class AgreedPriceAdjuster final : public ContractPriceAdjuster {
 public:
  void _adjust_price(JobOrder& order) override {
    const Table* prices = open_alias(order.context, zak_smlc::table.name);
    if (prices == nullptr) return;
    JobOrderState& s = order.s;
    BillTotals& t = s.order.totals;
    TotalsFamily agreed;
    for (const Row& line : prices->find(zak_smlc::CZAK, s.order.czak)) {
      if (line[zak_smlc::zm_radek] == 0) continue;
      const VatClass c = bill_vat_class(s, line[zak_smlc::zm_typdph]);
      agreed.zakl_of(c) += line[zak_smlc::zm_cena];
      agreed.posleve_of(c) += line[zak_smlc::zm_cena];
    }
    for (VatClass c : {VatClass::basic, VatClass::reduced, VatClass::second_reduced, VatClass::none}) {
      agreed.predslevou += agreed.zakl_of(c);
      agreed.posleve_sum += agreed.posleve_of(c);
      if (c == VatClass::none) continue;
      agreed.dan_of(c) = agreed.posleve_of(c) * class_rate(s, c) / 100;
      agreed.dan_sum += agreed.dan_of(c);
    }
    t.zaka = agreed;
    t.reob = TotalsFamily{};
    t.fina_zakl = {};
    s.order.header.zak_djm = Decimal();
    changed_ = true;
  }
  std::optional<bool> lAdjustChanged() const override { return changed_; }

 private:
  bool changed_ = false;
};

}  // namespace

std::unique_ptr<HostObject> PriceAdjustingModule::create_object(std::string_view class_name, std::string_view,
                                                                ClassSource, Context&) {
  if (class_name == "zak_smlc") return std::make_unique<AgreedPriceAdjuster>();
  return nullptr;
}

}  // namespace dilna::devhost
