// The visit history of a vehicle and the customer's statistics, with the common module's
// searcher and without it.
#include <gtest/gtest.h>

#include "devhost/workshop_modules.h"
#include "job_order/cuszakazka.h"
#include "schema/order_extras.h"
#include "support/order_builder.h"

namespace dilna::testing {
namespace {

const Text vin = "TMBJJ7NE5J0123456";

class FailingRegister final : public CustomerRegister {
 public:
  int zakaznik_get(std::string_view, const Value&, std::vector<RegisterRow>&, std::string& error) override {
    error = "Služba neodpovídá";
    return 0;
  }
};

// A customer service that knows both customers of the number, and counts its calls.
class AnsweringRegister final : public CustomerRegister {
 public:
  int calls = 0;
  std::string key;
  Value value;
  int zakaznik_get(std::string_view asked_key, const Value& asked_value, std::vector<RegisterRow>& rows,
                   std::string&) override {
    ++calls;
    key = asked_key;
    value = asked_value;
    rows = {{501, "12345678", ""}, {502, "12345678", ""}};
    return 1;
  }
};

struct Visit {
  Text czak;
  Int customer;
  Date received;
  Decimal price;
  Text odometer = "";
  Date taxed = {};
  Int kind = 1;
  bool with_vehicle = true;
};

class VisitHistory : public ::testing::Test {
 protected:
  VisitHistory() {
    shop.variant("Z", "A", "Servis");
    CustomerCard card;
    card.z_id = 501;
    card.z_ico = "12345678";
    shop.cards.cards[501] = card;
    VehicleCard v;
    v.v_id = 77;
    v.v_z_id = 501;
    v.v_vin = vin;
    shop.vehicles.cards[77] = v;
    open({"ZA000001", 501, Date::ymd(2024, 3, 1), Decimal(1000), "45000", Date::ymd(2024, 3, 10)});
    open({"ZA000002", 501, Date::ymd(2023, 6, 1), Decimal(500), "40000", Date::ymd(2023, 6, 2)});
    open({"ZA000003", 501, Date::ymd(2024, 1, 1), Decimal(200), "41000", Date::ymd(2024, 1, 2), 6});  // no visit
    open({"ZA000004", 502, Date::ymd(2024, 2, 1), Decimal(100), "", {}, 1, false});  // the same company
    archived({"ZA000002", 501, Date::ymd(2023, 6, 1), Decimal(500), "40000", Date::ymd(2023, 6, 2)});
    archived({"ZA000000", 501, Date::ymd(2022, 1, 1), Decimal(300), "30000"});
    archived({"ZA000099", 501, Date::ymd(2019, 1, 1), Decimal(50), "", {}, 1, false});  // 62 months ago
    customers = &shop.session.create(shop.host.folder.path() / "inst/data/zakaznik/zakaz_ev", zakaz_ev::table);
    for (Int id : {501, 502}) {
      Row r = customers->append();
      customers->set(r, zakaz_ev::z_id, id);
      customers->set(r, zakaz_ev::z_ico, Text("12345678"));
    }
    history = &shop.session.create_cursor(cHistorie::table.name, cHistorie::table);
  }
  void store(Table& table, const Visit& v) {
    Row r = table.append();
    table.set(r, aozak::czak, v.czak);
    table.set(r, aozak::z_id, v.customer);
    table.set(r, aozak::adatpr, v.received);
    table.set(r, aozak::akoncena, v.price);
    table.set(r, aozak::atachom, v.odometer);
    table.set(r, aozak::adatuzp, v.taxed);
    table.set(r, aozak::tzk_tzk, v.kind);
    if (v.with_vehicle) {
      table.set(r, aozak::v_id, Int{77});
      table.set(r, aozak::akaros, vin);
    }
  }
  void open(const Visit& v) { store(*shop.aozak, v); }
  void archived(const Visit& v) { store(*shop.archive, v); }
  std::vector<std::pair<Text, bool>> listed() const {
    std::vector<std::pair<Text, bool>> out;
    for (const Row& r : history->all()) out.emplace_back(r[cHistorie::czak], r[cHistorie::lArchiv]);
    return out;
  }
  void load(cuszakazka& order) {
    order.vyprazdneni(1);
    order.naplneni(1, "ZA000001");
    order.historie_vozidla(3);
  }
  OrderWorkshop shop;
  devhost::SessionCommonModule common{shop.session};
  Table* customers = nullptr;
  Table* history = nullptr;
};

using Listed = std::vector<std::pair<Text, bool>>;

TEST_F(VisitHistory, TheSearcherListsEarlierOrdersAndCountsVisits) {
  shop.host.context.modules.common = &common;
  cuszakazka order(shop.host.context);
  load(order);
  // The order itself counts as a visit but is not listed; an order of kind 6 is listed only.
  EXPECT_EQ(listed(), (Listed{{"ZA000002", false}, {"ZA000003", false}, {"ZA000000", true}}));
  const Vehicle& v = order.s.order.vehicle;
  EXPECT_EQ(v.v_poc_na, 3);
  EXPECT_EQ(v.v_obrat, Decimal(1800));
  EXPECT_EQ(v.v_pos_km, 45000);
  EXPECT_EQ(v.v_pos_dt, Date::ymd(2024, 3, 1));
  // Every order of both customers of the number, the archive's of the last five years once.
  const Orderer& o = order.s.order.orderer;
  EXPECT_EQ(o.poc_na, 5);
  EXPECT_EQ(o.obrat, Decimal(2100));
  EXPECT_EQ(o.pos_dt, Date::ymd(2024, 3, 1));
}

TEST_F(VisitHistory, WithoutTheRegisterTheOrdererCountsAlone) {
  shop.host.context.modules.common = &common;
  shop.session.close(zakaz_ev::table.name);
  cuszakazka order(shop.host.context);
  load(order);
  EXPECT_EQ(order.s.order.orderer.poc_na, 4);
  EXPECT_EQ(order.s.order.orderer.obrat, Decimal(2000));

  // With the register closed the customer service is not asked either.
  AnsweringRegister answering;
  shop.host.tc.goJP = &answering;
  shop.host.tc.aPlatforma = {1};
  load(order);
  EXPECT_EQ(answering.calls, 0);
  EXPECT_EQ(order.s.order.orderer.poc_na, 4);
  EXPECT_EQ(order.s.order.orderer.obrat, Decimal(2000));
}

TEST_F(VisitHistory, WhenTheCustomerServiceFailsTheOrdererCountsAloneAfterTheMessage) {
  shop.host.context.modules.common = &common;
  FailingRegister failing;
  shop.host.tc.goJP = &failing;
  shop.host.tc.aPlatforma = {1};
  cuszakazka order(shop.host.context);
  load(order);
  EXPECT_EQ(order.s.order.orderer.poc_na, 4);
  EXPECT_EQ(order.s.order.orderer.obrat, Decimal(2000));
  ASSERT_FALSE(shop.host.ui.boxes().empty());
  EXPECT_EQ(shop.host.ui.boxes().back().title, "Nepodařilo se načíst data relevantních zákazníků");

  // A service that answers counts both customers of the number, as the register does.
  AnsweringRegister answering;
  shop.host.tc.goJP = &answering;
  load(order);
  EXPECT_EQ(order.s.order.orderer.poc_na, 5);
  EXPECT_EQ(order.s.order.orderer.obrat, Decimal(2100));
  // The service is asked by the register's field of the registration number.
  EXPECT_EQ(answering.key, "z_ico");
  EXPECT_EQ(answering.value, Value(Text("12345678")));
}

TEST_F(VisitHistory, WithoutTheSearcherTheOrderSearchListsThem) {
  shop.session.close(zakaz_ev::table.name);
  cuszakazka order(shop.host.context);
  ASSERT_EQ(order.oVyhledavac, nullptr);
  load(order);
  EXPECT_EQ(listed(), (Listed{{"ZA000002", false}, {"ZA000003", false}, {"ZA000000", true}}));
  EXPECT_EQ(order.s.order.vehicle.v_poc_na, 3);
  // The older count: visits only, and the archive without a time limit.
  EXPECT_EQ(order.s.order.orderer.poc_na, 4);
  EXPECT_EQ(order.s.order.orderer.obrat, Decimal(1850));

  // One customer of the number in the register, not the orderer: the orderer still counts alone.
  Table& only = shop.session.create(shop.host.folder.path() / "inst/data/zakaznik/zakaz_e1", zakaz_ev::table,
                                    {.alias = std::string(zakaz_ev::table.name)});
  Row r = only.append();
  only.set(r, zakaz_ev::z_id, Int{502});
  only.set(r, zakaz_ev::z_ico, Text("12345678"));
  load(order);
  EXPECT_EQ(order.s.order.orderer.poc_na, 4);
  EXPECT_EQ(order.s.order.orderer.obrat, Decimal(1850));
}

// An orderer without a registration number is not the company, even one without a number: both
// the searcher's count and the older one count the orderer's visits.
TEST_F(VisitHistory, AnOrdererWithoutANumberIsNeverTheCompany) {
  shop.cards.cards[501].z_ico.clear();
  shop.host.tc.oFirma.f_ico.clear();
  for (CommonModule* module : {static_cast<CommonModule*>(&common), static_cast<CommonModule*>(nullptr)}) {
    SCOPED_TRACE(module != nullptr ? "searcher" : "older");
    shop.host.context.modules.common = module;
    cuszakazka order(shop.host.context);
    load(order);
    EXPECT_EQ(order.s.order.orderer.poc_na, 4);
  }
}

}  // namespace
}  // namespace dilna::testing
