// Every table the load uses only when it is open may really be closed: with it open the load
// takes the order's row from it, closed the load runs on and leaves the member as cleared.
#include <gtest/gtest.h>

#include <functional>

#include "job_order/cuszakazka.h"
#include "schema/order_extras.h"
#include "support/order_builder.h"

namespace dilna::testing {
namespace {

struct OptionalTable {
  const char* what;
  const TableDef* def;
  std::function<void(Table&, Int order_id)> fill;  // the order's row
  std::function<bool(const cuszakazka&)> taken;    // the load took the row
};

class OptionalTables : public ::testing::Test {
 protected:
  OptionalTables() {
    shop.variant("Z", "A", "Servis");
    order_id = shop.order("ZA000001")
                   .set(aozak::stredisko, "D1")
                   .set(aozak::azakdanzal, Decimal(826))
                   .store()[aozak::aozak_id];
    shop.aozak->commit();
  }
  void load(cuszakazka& order) {
    order.vyprazdneni(1);
    order.naplneni(1, "ZA000001");
  }
  OrderWorkshop shop;
  Int order_id = 0;
};

TEST_F(OptionalTables, TheLoadRunsOnWithoutEachOfThem) {
  const std::vector<OptionalTable> cases = {
      {"after-care wish", &kampanr::table,
       [](Table& t, Int) {
         Row r = t.append();
         t.set(r, kampanr::czak, Text("ZA000001"));
         t.set(r, kampanr::ma_zajem, Int{1});
       },
       [](const cuszakazka& o) { return o.s.order.work.iNaslednaPece == 1; }},
      {"replaced parts note", &zak_pozn::table,
       [](Table& t, Int) {
         Row r = t.append();
         t.set(r, zak_pozn::czak, Text("ZA000001"));
         t.set(r, zak_pozn::pozn, Text("Brzdové destičky"));
       },
       [](const cuszakazka& o) { return o.s.order.work.cVymeneneDily == "Brzdové destičky"; }},
      {"claimed at the importer", &order_mark::qx_zak,
       [](Table& t, Int) {
         Row r = t.append();
         t.set(r, order_mark::czak, Text("ZA000001"));
       },
       [](const cuszakazka& o) { return o.s.order.header.zak_uplatnen_qx; }},
      {"external order", &order_mark::ext_zak,
       [](Table& t, Int) {
         Row r = t.append();
         t.set(r, order_mark::czak, Text("ZA000001"));
       },
       [](const cuszakazka& o) { return o.s.order.header.zak_ext == 1; }},
      {"first date and time", &zak_hodnoty::table,
       [](Table& t, Int) {
         Row r = t.append();
         t.set(r, zak_hodnoty::czak, Text("ZA000001"));
         t.set(r, zak_hodnoty::adattimprv, DateTime(Date::ymd(2024, 3, 1), 7 * 3600 + 30 * 60));
       },
       [](const cuszakazka& o) { return !o.s.order.header.zak_adattimprv.empty(); }},
      {"cost centres", &cur_str::table,
       [](Table& t, Int) {
         Row r = t.append();
         t.set(r, cur_str::stredisko, Text("D1"));
         t.set(r, cur_str::nazev_po, Text("Dílna 1"));
       },
       [](const cuszakazka& o) { return o.s.order.header.zak_strednazev == "Dílna 1"; }},
      // Closed, the stored tax base of the deposits falls wholly into class 1.
      {"extra order values", &zak_values::table,
       [](Table& t, Int id) {
         Row r = t.append();
         t.set(r, zak_values::rec_id, id);
         t.set(r, zak_values::zv_typ, Int{6});
         t.set(r, zak_values::zv_value, Text("700,50"));
       },
       [](const cuszakazka& o) { return o.s.order.header.zak_zakl_danove_zalohy_1 == Decimal::parse("700.5"); }},
  };
  const auto folder = shop.host.folder.path() / "inst/data/servis/zakazky";
  for (const OptionalTable& c : cases) {
    SCOPED_TRACE(c.what);
    Table& table = shop.session.is_open(c.def->name)     ? shop.session.table(c.def->name)
                   : c.def->home.root != TableRoot::none ? shop.session.create(folder / c.def->name, *c.def)
                                                         : shop.session.create_cursor(c.def->name, *c.def);
    c.fill(table, order_id);
    cuszakazka order(shop.host.context);
    load(order);
    EXPECT_TRUE(c.taken(order));
    shop.session.close(c.def->name);
    load(order);
    EXPECT_FALSE(c.taken(order));
    EXPECT_EQ(shop.session.selected_alias(), "aozak");
  }
}

}  // namespace
}  // namespace dilna::testing
