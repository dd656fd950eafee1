// The loaded order's side lookups read by key: tyre storage by plate, the campaigns from the
// earliest end on, the vehicle's orders by plate; and the Fiat-group brand test.
#include <gtest/gtest.h>

#include "devhost/sample_settings.h"
#include "job_order/cuszakazka.h"
#include "job_order/loading/order_search.h"
#include "schema/order_extras.h"
#include "support/order_builder.h"

namespace dilna::testing {
namespace {

class CampaignForm final : public ActiveForm {
 public:
  std::optional<Date> dKampanMusiKoncitNejdrive() const override { return Date::ymd(2024, 3, 1); }
};

class KeyedLookups : public ::testing::Test {
 protected:
  KeyedLookups() {
    shop.variant("Z", "A", "Servis");
    VehicleCard v;
    v.v_id = 77;
    v.v_spz = "2S1 2345";
    shop.vehicles.cards[77] = v;
    shop.order("ZA000001").set(aozak::v_id, Int{77}).store();
  }
  std::filesystem::path root() const { return shop.host.folder.path() / "inst/data/servis/zakazky"; }
  Table& table(const TableDef& def) { return shop.session.create(root() / def.name, def); }
  void load(cuszakazka& order) {
    order.vyprazdneni(1);
    order.naplneni(1, "ZA000001");
  }
  // Tyre-storage vehicles of other plates, none of them stored, and the storage places.
  void fill_storage(Table& vehicles, Table& places, int others) {
    for (Int n = 1; n <= others; ++n) {
      Row r = vehicles.append();
      vehicles.set(r, pn_vozidlo::vozidlo_id, 1000 + n);
      vehicles.set(r, pn_vozidlo::v_id, 5000 + n);
      vehicles.set(r, pn_vozidlo::aspz, Text("3A" + std::to_string(n)));
    }
    auto vehicle = [&](Int id, const char* plate, Int state) {
      Row r = vehicles.append();
      vehicles.set(r, pn_vozidlo::vozidlo_id, id);
      vehicles.set(r, pn_vozidlo::v_id, Int{990});  // another vehicle id: only the plate links it
      vehicles.set(r, pn_vozidlo::aspz, Text(plate));
      Row p = places.append();
      places.set(p, pn_sklad::vozidlo_id, id);
      places.set(p, pn_sklad::stav, state);
    };
    vehicle(1, "2s1 2345", 1);   // the same letters in another case: not the same plate
    vehicle(2, "2S1-23 45", 0);  // the plate, but taken out of storage
  }
  OrderWorkshop shop;
};

TEST_F(KeyedLookups, TyreStorageFindsThePlateByKeyWhateverItsBlanksAndDashes) {
  Table& vehicles = table(pn_vozidlo::table);
  Table& places = table(pn_sklad::table);
  fill_storage(vehicles, places, 200);
  cuszakazka order(shop.host.context);
  load(order);
  EXPECT_EQ(order.s.order.work.iPneSeUs_uskladneno, 0);

  Row stored = *places.first(pn_sklad::VOZIDLO_ID, Int{2});
  places.set(stored, pn_sklad::stav, Int{1});
  const Int before = vehicles.rows_read();
  load(order);
  EXPECT_EQ(order.s.order.work.iPneSeUs_uskladneno, 1);
  // The plate's two spellings in any case are all that was read of 202 vehicles.
  EXPECT_LE(vehicles.rows_read() - before, 2);
}

// An older tyre module's table without the plate key is not read row by row: its vehicle of
// another id counts only once the table, opened with its schema, has the key.
TEST_F(KeyedLookups, TyreStorageWithoutThePlateKeyIsReadByPlateOnceItHasTheKey) {
  static constexpr Tag tags[] = {pn_vozidlo::V_ID};
  static constexpr TableDef older{"pn_vozidlo", pn_vozidlo::fields, tags};
  Table* vehicles = &table(older);
  Table& places = table(pn_sklad::table);
  fill_storage(*vehicles, places, 30);
  Row stored = *places.first(pn_sklad::VOZIDLO_ID, Int{2});
  places.set(stored, pn_sklad::stav, Int{1});
  ASSERT_TRUE(vehicles->commit());
  cuszakazka order(shop.host.context);
  const Int before = vehicles->rows_read();
  load(order);
  EXPECT_EQ(order.s.order.work.iPneSeUs_uskladneno, 0);
  EXPECT_EQ(vehicles->rows_read(), before);  // the vehicle id 77 has no row

  shop.session.close(std::string(pn_vozidlo::table.name));
  vehicles = &shop.session.open(root() / pn_vozidlo::table.name, {.def = &pn_vozidlo::table});
  ASSERT_TRUE(vehicles->has_tag(pn_vozidlo::ASPZ_BM.name));
  load(order);
  EXPECT_EQ(order.s.order.work.iPneSeUs_uskladneno, 1);
}

TEST_F(KeyedLookups, TheCampaignWalkStartsAtTheEarliestEnd) {
  shop.host.tc.aZnacPodpory = {"7"};
  shop.host.tc.iZnacPodpory = 1;
  Table& campaigns = table(kampanh::table);
  Table& handled = table(kampanr::table);
  auto campaign = [&](Int id, Date from, Date to) {
    Row r = campaigns.append();
    campaigns.set(r, kampanh::id_kamp, id);
    campaigns.set(r, kampanh::pla_od, from);
    campaigns.set(r, kampanh::pla_do, to);
  };
  for (Int n = 0; n < 150; ++n)
    campaign(100 + n, Date::ymd(2020, 1, 1), Date::ymd(2020, 1, 1).plus_days(static_cast<int>(n)));
  campaign(1, Date::ymd(2024, 1, 1), Date::ymd(2024, 3, 1));  // ends on the earliest end: counts
  Row row = handled.append();
  handled.set(row, kampanr::id_kamp, Int{1});
  handled.set(row, kampanr::v_id, Int{77});
  handled.set(row, kampanr::czak, Text("ZA000001"));
  CampaignForm form;
  cuszakazka order(shop.host.context);
  order.active = &form;
  const Int before = campaigns.rows_read();
  load(order);
  EXPECT_TRUE(order.s.order.work.lNejakaAktivniKampan);
  EXPECT_TRUE(order.s.order.orderer.SpadaDoKampane);
  EXPECT_LE(campaigns.rows_read() - before, 1);  // none of the 150 older campaigns was read
}

TEST_F(KeyedLookups, TheVehiclesOrdersAreFoundByThePlateWithoutBlanksAndDashes) {
  shop.order("ZA000002").set(aozak::aspz, Text("2s1-23 45")).store();
  shop.order("ZA000003").set(aozak::aspz, Text("2S1 2346")).store();
  shop.order("ZA000004").set(aozak::aspz, Text("")).store();
  std::vector<Text> found;
  for (const Row& r : rows_matching(*shop.aozak, "ASPZ_BM", Value(Text("2S12345")))) found.push_back(r[aozak::czak]);
  EXPECT_EQ(found, (std::vector<Text>{"ZA000002"}));
}

TEST_F(KeyedLookups, TheFiatGroupFlagFollowsTheHostsBrandTest) {
  std::vector<int> asked;
  int asked_mode = -1;
  shop.host.tc.znacPodp = [&](int mode, const std::vector<int>& brands) {
    asked_mode = mode;
    asked = brands;
    return 1;
  };
  EXPECT_TRUE(cuszakazka(shop.host.context).s.switches.lFiatBrand);
  EXPECT_EQ(asked_mode, 0);
  EXPECT_EQ(asked, (std::vector<int>{2, 12, 13, 30, 44, 64}));

  shop.host.tc.znacPodp = [](int, const std::vector<int>&) { return 0; };
  EXPECT_FALSE(cuszakazka(shop.host.context).s.switches.lFiatBrand);
  shop.host.tc.znacPodp = nullptr;  // a host without the test
  EXPECT_FALSE(cuszakazka(shop.host.context).s.switches.lFiatBrand);

  // The stand-in answers from the brands it serves; the sample company serves none of them.
  shop.host.tc.znacPodp = devhost::sample_brand_test({"16", "400"});
  EXPECT_FALSE(cuszakazka(shop.host.context).s.switches.lFiatBrand);
  shop.host.tc.znacPodp = devhost::sample_brand_test({"16", " 44"});
  EXPECT_TRUE(cuszakazka(shop.host.context).s.switches.lFiatBrand);
  EXPECT_EQ(devhost::sample_brand_test({"44"})(1, {44}), 0);  // only mode 0 is known
}

}  // namespace
}  // namespace dilna::testing
