// Orders related through share slots, and the order form's order groups.
#include <gtest/gtest.h>

#include "application/app.h"
#include "job_order/cuszakazka.h"
#include "schema/order_extras.h"
#include "schema/settings.h"
#include "support/order_builder.h"

namespace dilna::testing {
namespace {

// Holder handed to the order in the group tests; it reports the form name frmZakazky while the
// order is loaded.
class OrderForm final : public HolderForm {
 public:
  Text name() const override { return "frmZakazky"; }
};

// The form a new order is created on. groups_changed starts false, so finding it true proves that
// the load called set_lZmenaSkupin(true).
class CreatingForm final : public ActiveForm {
 public:
  Text ident_oblast() const override { return "TVORBA ZAKAZKY"; }
  void set_lZmenaSkupin(bool changed) override { groups_changed = changed; }
  bool groups_changed = false;
};

// A parent with two derived orders: slot 2 completed, slot 3 open.
class RelatedOrders : public ::testing::Test {
 protected:
  // The relation is stored from both ends: the parent names its derived orders in czak2 and czak3,
  // and each derived order names the parent in czakr and its slot in atypr. ZA000012 alone gets
  // adatuk, which makes it the completed one.
  RelatedOrders() {
    shop.variant("Z", "A", "Servis");
    shop.order("ZA000010").set(aozak::czak2, "ZA000012").set(aozak::czak3, "ZA000013").store();
    shop.order("ZA000012")
        .set(aozak::czakr, "ZA000010")
        .set(aozak::atypr, "2")
        .set(aozak::adatuk, Date::ymd(2024, 3, 9))
        .store();
    shop.order("ZA000013").set(aozak::czakr, "ZA000010").set(aozak::atypr, "3").store();
    shop.aozak->commit();
    settings.set(zakazky::z_ukonzak, Int{1});
    application.oObecneNastaveni = settings;
    shop.host.context.goApp = &application;
  }
  // The context outlives application, which is declared after shop and so destroyed before it. The
  // pointer is cleared while both still exist.
  ~RelatedOrders() override { shop.host.context.goApp = nullptr; }
  // Empties the order before filling it, both in mode 1 for a stored order, so one object can be
  // loaded again with another number.
  void load(cuszakazka& order, const Text& czak) {
    order.vyprazdneni(1);
    order.naplneni(1, czak);
  }
  // Slots count from 1 and kulc from 0, so {2, 0.5} lands in kulc[1]. A slot of 0 would wrap round
  // to a huge index. std::to_string writes six decimals, enough for the shares used here.
  static SharedOperation operation(const Text& czak, double own, std::initializer_list<std::pair<int, double>> slots) {
    SharedOperation op{czak, Decimal::from_text(std::to_string(own))};
    for (auto [slot, share] : slots)
      op.kulc[static_cast<std::size_t>(slot - 1)] = Decimal::from_text(std::to_string(share));
    return op;
  }
  // Declared first because application is constructed from its context.
  OrderWorkshop shop;
  app application{shop.host.context};
  Record settings;
};

// The answer is true when the kind is P, completion counts as closing, and a split operation
// reaches the completed ZA000012 in slot 2. A parent share of 1 outweighs the 0.5 noted for slot
// 2, and a share in the open slot 3 closes nothing.
TEST_F(RelatedOrders, ASharedOperationTouchingAClosedRelatedOrder) {
  struct Case {
    Text loaded;
    std::string kind;
    SharedOperation op;
    Int completion_closes;
    bool closed;
  };
  const Case cases[] = {
      {"ZA000010", "P", operation("ZA000010", 1, {{2, 0.5}}), 1, false},  // wholly on the parent
      {"ZA000010", "P", operation("ZA000010", 0.5, {{2, 0.5}}), 1, true},
      {"ZA000010", "S", operation("ZA000010", 0.5, {{2, 0.5}}), 0, false},  // completion does not close
      {"ZA000010", "P", operation("ZA000010", 0.5, {{3, 0.5}}), 1, false},
      {"ZA000013", "P", operation("ZA000010", 0, {{3, 1}}), 1, false},  // wholly moved to this order
      {"ZA000013", "P", operation("ZA000010", 0, {{2, 0.5}, {3, 0.5}}), 1, true},
      {"ZA000013", "X", operation("ZA000010", 0, {{2, 0.5}, {3, 0.5}}), 1, false},
  };
  for (const Case& c : cases) {
    // Set before the order is built, and each case builds its own order, so no answer carries over
    // from the case before.
    application.oObecneNastaveni->set(zakazky::z_ukonzak, c.completion_closes);
    cuszakazka order(shop.host.context);
    load(order, c.loaded);
    EXPECT_EQ(order.pribuzna_zakazka_uzavrena(c.kind, c.op), c.closed) << c.loaded << " " << c.op.kulcc.to_string();
  }
}

TEST_F(RelatedOrders, TheSlotOfADerivedOrder) {
  cuszakazka order(shop.host.context);
  load(order, "ZA000010");
  EXPECT_EQ(order.poradi_odvozene("ZA000010", "ZA000012"), "2");
  // related[1] is slot 2. With it blanked, a fresh look at the header could no longer find
  // ZA000012.
  order.s.order.header.related[1].zak_souvis = blanks(8);
  EXPECT_EQ(order.poradi_odvozene("ZA000010", "ZA000012"), "2");  // answered from the collection
  EXPECT_EQ(order.poradi_odvozene("ZA000010", "ZA000099"), "");
  EXPECT_EQ(order.s.oOdvozeneZakazky.size(), 2U);
  EXPECT_EQ(order.poradi_odvozene("ZB000001", "ZA000013"), "3");  // another parent: the stored slot
  EXPECT_EQ(order.s.oOdvozeneZakazky.size(), 2U);                 // started afresh
  load(order, "ZA000012");
  EXPECT_EQ(order.poradi_odvozene("ZA000010", "ZA000012"), "2");  // the derived order's own slot
}

class OrderGroups : public RelatedOrders {
 protected:
  OrderGroups() {
    // The cursor belongs to the session; groups just points to it.
    groups = &shop.session.create_cursor(cSkupinyZakazek::table.name, cSkupinyZakazek::table);
    group(12, "", 0);
    group(13, "Z", 0);
    group(14, "X", 0);  // another order kind
    group(15, "", 1);   // cancelled
    group(16, "", 1);   // cancelled, but the order belongs to it
    Table& stored = shop.session.create(shop.host.folder.path() / "inst/data/servis/zakazky/askupiny", askupiny::table);
    // Group 13 is offered anyway and gains its mark from this row. Group 16 is cancelled and is
    // shown because of this row.
    for (Int kat : {13, 16}) {
      Row r = stored.append();
      stored.set(r, askupiny::czak, Text("ZA000010"));
      stored.set(r, askupiny::kat_kod, kat);
    }
  }
  void group(Int kat, const Text& kind, Int cancelled) {
    Row r = groups->append();
    groups->set(r, cSkupinyZakazek::kat_kod, kat);
    groups->set(r, cSkupinyZakazek::dzk_id, kind);
    groups->set(r, cSkupinyZakazek::znac_id, Int{999999});
    groups->set(r, cSkupinyZakazek::zruseno, cancelled);
  }
  // The groups the form shows, with their marks.
  std::vector<std::pair<Int, bool>> shown() {
    std::vector<std::pair<Int, bool>> out;
    // Starts from the top, so the result does not depend on where the load left the cursor's
    // position.
    for (groups->go_top(); !groups->eof(); groups->skip())
      out.emplace_back(groups->current()[cSkupinyZakazek::kat_kod], groups->current()[cSkupinyZakazek::zaradit]);
    return out;
  }
  Table* groups = nullptr;
  OrderForm form;
};

TEST_F(OrderGroups, AnExistingOrderShowsItsGroupsAndTheOffered) {
  cuszakazka order(shop.host.context);
  order.holder = &form;
  load(order, "ZA000010");
  EXPECT_EQ(shown(), (std::vector<std::pair<Int, bool>>{{12, false}, {13, true}, {16, true}}));
}

TEST_F(OrderGroups, ANewOrderJoinsTheVariantsDefaultGroup) {
  // Dereferenced unchecked: the base fixture has already stored variant Z/A.
  Row variant = *shop.vzk->first(vzk::DZK_TZK, Text("Z"), Text("A"));
  shop.vzk->set(variant, vzk::skup_defa, Int{1});
  shop.vzk->set(variant, vzk::kat_kod, Int{12});
  // Declared before the order, which keeps a pointer to it, so it is destroyed after the order.
  CreatingForm creating;
  cuszakazka order(shop.host.context);
  order.holder = &form;
  order.active = &creating;
  // An empty number gives no stored row to read the kind and variant from, so they are prepared
  // here before the load in mode 0.
  order.s.prepared.dzk_id = "Z";
  order.s.prepared.tzk_id = "A";
  order.vyprazdneni(0);
  order.naplneni(0, "");
  // Group 12 is marked through the variant, 13 is merely offered, and the cancelled 16 is missing
  // because no stored row ties it to the new order.
  EXPECT_EQ(shown(), (std::vector<std::pair<Int, bool>>{{12, true}, {13, false}}));
  EXPECT_TRUE(creating.groups_changed);
}

}  // namespace
}  // namespace dilna::testing
