// What the load reads for the bill: the order's jobs, its contract price, and the tablet
// values of a new order.
#include <gtest/gtest.h>

#include "application/app.h"
#include "job_order/cuszakazka.h"
#include "schema/order_jobs.h"
#include "schema/settings.h"
#include "schema/stock.h"
#include "support/order_builder.h"

namespace dilna::testing {
namespace {

// The load receives this object as a unique_ptr and may destroy it before the test looks, so the
// log is held by reference and lives in the module that made it.
class RecordingTablet final : public TabletValues {
 public:
  explicit RecordingTablet(std::vector<std::string>& calls) : calls_(calls) {}
  // Logs the order number as it stands at the moment of the call, which shows whether the new
  // order's label was in place before its tablet values were loaded.
  void _load_values_order(cuszakazka& order) override { calls_.push_back("order " + text::trim(order.s.order.czak)); }
  int _load_values_accessories(cuszakazka&) override {
    calls_.push_back("accessories");
    return 0;  // a refusal changes nothing
  }

 private:
  std::vector<std::string>& calls_;
};

// Only the tablet factory answers with an object. The searcher and the discount object are null,
// so a load under this module has to get by without them.
class TabletModule final : public CommonModule {
 public:
  std::unique_ptr<OrderSearcher> zak_vyhledavac() override { return nullptr; }
  std::unique_ptr<DiscountObject> zak_slevy(DataSession&) override { return nullptr; }
  // Each call makes a new recorder, but all write to the same vector, so the entries stay in call
  // order across objects.
  std::unique_ptr<TabletValues> zak_tablet() override { return std::make_unique<RecordingTablet>(calls); }
  std::vector<std::string> calls;
};

class JobsAndContract : public ::testing::Test {
 protected:
  JobsAndContract() {
    shop.variant("Z", "A", "Servis");
    shop.order("ZA000001").set(aozak::tzk_tzk, Int{1}).store();
    shop.order("ZA000002").set(aozak::tzk_tzk, Int{1}).store();
    // This order names ZA000010 as its parent, and no order of that number is stored: the parent's
    // jobs must be found through the number alone.
    shop.order("ZA000013").set(aozak::czakr, "ZA000010").set(aozak::atypr, "3").store();
    settings.set(zakazky::z_flags1, Int{1} << 8);  // work with jobs
    settings.set(zakazky::z_flags, Int{1} << 7);   // automatic surcharge
    settings.set(zakazky::z_djm, Int{1});
    application.oObecneNastaveni = settings;
    shop.host.context.goApp = &application;
  }
  // goApp points at a member of this fixture. Members are destroyed after this body, application
  // before shop, so the pointer is cleared while both still exist.
  ~JobsAndContract() override { shop.host.context.goApp = nullptr; }
  std::filesystem::path root() const { return shop.host.folder.path() / "inst/data/servis/zakazky"; }
  void job(Table& jobs, Int id, const Text& czak, Int number, const Text& title) {
    Row r = jobs.append();
    jobs.set(r, zak_jobs::ajobs_id, id);
    jobs.set(r, zak_jobs::czak, czak);
    jobs.set(r, zak_jobs::cis_job, number);
    jobs.set(r, zak_jobs::nadpis, title);
  }
  // Keeps the sequence of oJobs, so a comparison checks the sorting as well as which jobs were
  // taken.
  static std::vector<Int> ids(const cuszakazka& order) {
    std::vector<Int> out;
    out.reserve(order.s.order.oJobs.size());
    for (const Record& r : order.s.order.oJobs) out.push_back(r[zak_jobs::ajobs_id]);
    return out;
  }
  // Must stay declared before application, which is constructed from this object's host context.
  OrderWorkshop shop;
  app application{shop.host.context};
  Record settings;
};

TEST_F(JobsAndContract, JobsOfTheOrderAndThoseItsParentSharesWithIt) {
  Table& jobs = shop.session.create(root() / "zak_jobs", zak_jobs::table);
  // Appended with number 2 ahead of number 1, so the expected 10, 11 can come neither from the
  // append order nor from luck.
  job(jobs, 11, "ZA000001", 2, "Brzdy");
  job(jobs, 10, "ZA000001", 1, "Motor");
  job(jobs, 12, "ZA000010", 3, "Lak");
  job(jobs, 15, "ZA000010", 4, "Pneu");
  job(jobs, 14, "ZA000013", 1, "Čištění");
  job(jobs, 16, "ZA000010", 5, "Olej");
  job(jobs, 17, "ZA000010", 6, "Filtry");
  Table& positions = shop.session.create(root() / "aopozice", aopozice::table);
  // Parent positions carry the share in kulc3: job 12 has 0.5 and is expected in ZA000013, job 15
  // has 0 and is not.
  for (auto [share, job_id] : {std::pair{"0.5", Int{12}}, std::pair{"0", Int{15}}}) {
    Row r = positions.append();
    positions.set(r, aopozice::czak, Text("ZA000010"));
    positions.set(r, aopozice::kulc3, Decimal::from_text(share));
    positions.set(r, aopozice::ajobs_id, job_id);
  }
  // The same rule through stock movements instead of positions: 0.25 brings in job 16, 0 leaves
  // job 17 out.
  for (auto [share, job_id] : {std::pair{"0.25", Int{16}}, std::pair{"0", Int{17}}}) {
    Row r = shop.movements->append();
    shop.movements->set(r, skarty::czak, Text("ZA000010"));
    shop.movements->set(r, skarty::kulc3, Decimal::from_text(share));
    shop.movements->set(r, skarty::ajobs_id, job_id);
  }
  cuszakazka order(shop.host.context);
  order.vyprazdneni(1);
  order.naplneni(1, "ZA000001");
  EXPECT_EQ(ids(order), (std::vector<Int>{10, 11}));
  order.vyprazdneni(1);
  order.naplneni(1, "ZA000013");
  // By job number; the unshared jobs 15 and 17 are not its.
  EXPECT_EQ(ids(order), (std::vector<Int>{14, 12, 16}));
}

TEST_F(JobsAndContract, AContractPriceSwitchesTheAutomaticSurchargeOff) {
  Table& prices = shop.session.create(root() / "zak_smlc", zak_smlc::table);
  Row head = prices.append();
  prices.set(head, zak_smlc::czak, Text("ZA000001"));
  prices.set(head, zak_smlc::zm_cena, Decimal(15000));
  cuszakazka order(shop.host.context);
  order.vyprazdneni(1);
  order.naplneni(1, "ZA000001");
  EXPECT_TRUE(order.s.order.totals.lSmluvniCena);
  EXPECT_EQ(order.s.order.totals.ySmluvniCena, Decimal(15000));
  EXPECT_FALSE(order.s.order.work.lDjmAutomaticky);
  // The same object goes on to an order without a contract row, so a price flag left over from
  // ZA000001 would show here.
  order.vyprazdneni(1);
  order.naplneni(1, "ZA000002");
  EXPECT_FALSE(order.s.order.totals.lSmluvniCena);
  EXPECT_TRUE(order.s.order.work.lDjmAutomaticky);
}

TEST_F(JobsAndContract, ANewOrderLoadsItsTabletValues) {
  TabletModule common;
  shop.host.context.modules.common = &common;
  cuszakazka order(shop.host.context);
  // A new order has no number to find a row by, so its variant is handed over in prepared, which
  // clearing has to leave alone.
  order.s.prepared.dzk_id = "Z";
  order.s.prepared.tzk_id = "A";
  order.vyprazdneni(0);
  order.naplneni(0, "");
  EXPECT_EQ(common.calls, (std::vector<std::string>{"order Nová zakázka", "accessories"}));
  // Emptied so that the last check speaks for the load of the stored order alone.
  common.calls.clear();
  order.vyprazdneni(1);
  order.naplneni(1, "ZA000001");
  EXPECT_TRUE(common.calls.empty());
}

}  // namespace
}  // namespace dilna::testing
