// The job-order object where the Parts say a failure is caught: the common module's objects that
// cannot be made leave their members empty, and the load goes on without them.
#include <gtest/gtest.h>

#include <stdexcept>

#include "application/app.h"
#include "job_order/cuszakazka.h"
#include "support/order_builder.h"

namespace dilna::testing {
namespace {

// The common module installed, but none of its objects can be made: each factory raises, a
// run-time error of the suite or an exception of the module's own code.
class BrokenCommonModule final : public CommonModule {
 public:
  explicit BrokenCommonModule(bool its_own) : its_own_(its_own) {}
  std::unique_ptr<OrderSearcher> zak_vyhledavac() override { raise("zak_vyhledavac"); }
  std::unique_ptr<DiscountObject> zak_slevy(DataSession&) override { raise("zak_slevy"); }
  std::unique_ptr<TabletValues> zak_tablet() override { raise("zak_tablet"); }

 private:
  [[noreturn]] void raise(const char* what) const {
    if (its_own_) throw std::runtime_error(what);
    fail(error_number::class_missing, what);
  }
  bool its_own_;
};

TEST(JobOrderFailurePaths, CommonModuleObjectsThatCannotBeMadeLeaveTheirMembersEmpty) {
  for (const bool its_own : {false, true}) {
    SCOPED_TRACE(its_own ? "the module's own exception" : "a run-time error");
    OrderWorkshop shop;
    shop.variant("Z", "A", "Servis");
    app application{shop.host.context};
    shop.host.context.goApp = &application;
    BrokenCommonModule common(its_own);
    shop.host.context.modules.common = &common;
    std::optional<cuszakazka> order;
    ASSERT_NO_THROW(order.emplace(shop.host.context));
    EXPECT_EQ(order->oVyhledavac, nullptr);
    EXPECT_EQ(order->oZak_slevy, nullptr);
    // A new order asks for its tablet values; without the tablet object it simply has none.
    order->s.prepared.dzk_id = "Z";
    order->s.prepared.tzk_id = "A";
    order->vyprazdneni(0);
    EXPECT_NO_THROW(order->naplneni(0, ""));
    shop.host.context.goApp = nullptr;
  }
}

}  // namespace
}  // namespace dilna::testing
