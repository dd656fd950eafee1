// The discount policy of an order: the discount object's answers and contract, then the
// customer's rebate groups by brand, on a real srabaty table.
#include <gtest/gtest.h>

#include "job_order/cuszakazka.h"
#include "support/order_builder.h"

namespace dilna::testing {
namespace {

constexpr Int all_brands = 999999;
constexpr Int skoda = 7, audi = 5;

// The discount object, answering as it is told.
class ScriptedDiscounts final : public DiscountObject {
 public:
  LabourDiscountAnswer _poz_zjistit_slevu(std::string_view) override { return labour; }
  std::optional<DiscountContract> oSmlouva() const override { return contract; }
  MaterialDiscountAnswer _mat_zjistit_slevu(std::string_view) override { return material; }
  LabourDiscountAnswer labour;
  MaterialDiscountAnswer material;
  std::optional<DiscountContract> contract;
};

CardRebateGroup group(int kind, std::optional<Int> brand, const char* code, int percent, int rate = 0,
                      std::optional<int> rebate_kind = {}) {
  CardRebateGroup g;
  g.rs_id = static_cast<Int>(code[0]) * 100 + code[1];
  g.rs_kod = code;
  g.rs_nazev = std::string("Skupina ") + code;
  g.rs_typ = kind;
  g.rs_vykon = Decimal(percent);
  g.rs_sazba = Decimal(rate);
  g.znac_id = brand;
  g.rs_rbtTyp = rebate_kind;
  return g;
}

class DiscountPolicy : public ::testing::Test {
 protected:
  DiscountPolicy() {
    order.s.order.czak = "ZA000001";
    card.z_id = 5;
  }
  // The variant's brand, the vehicle's, and the order type.
  void order_of(Int variant_brand, Int vehicle_brand = 0, int type = 1) {
    order.s.order.header.zak_znacka_id = variant_brand;
    order.s.prepared.v_id = vehicle_brand == 0 ? 0 : 77;
    order.s.order.vehicle.v_znacka_id = vehicle_brand;
    order.s.order.header.zak_typ = type;
  }
  ScriptedDiscounts& discounts() {
    auto made = std::make_unique<ScriptedDiscounts>();
    ScriptedDiscounts& kept = *made;
    order.oZak_slevy = std::move(made);
    return kept;
  }
  Table& rebate_rows() {
    return shop.session.create(shop.host.folder.path() / "inst/data/servis/ciselnik/srabaty", srabaty::table);
  }
  void rebate_row(Table& rows, const char* group_code, const char* material_group, int percent) {
    Row r = rows.append();
    rows.set(r, srabaty::srabatz, Text(group_code));
    rows.set(r, srabaty::srabats, Text(material_group));
    rows.set(r, srabaty::shrabsl, Decimal(percent));
    rows.set(r, srabaty::shrabrb, Decimal(1));
  }
  void decide(int status = 0) {
    run.tiStatus = status;
    rabat_skup(order, run, card);
  }
  const OrderHeader& h() const { return order.s.order.header; }
  const Orderer& o() const { return order.s.order.orderer; }

  OrderWorkshop shop;
  cuszakazka order{shop.host.context};
  CustomerCard card;
  LoadRun run;
};

TEST_F(DiscountPolicy, AVariantWithoutDiscountsIgnoresEverythingTheCardHolds) {
  rebate_rows();
  card.aRabGroups = {group(1, all_brands, "L1", 10), group(2, all_brands, "M1", 5)};
  ScriptedDiscounts& asked = discounts();
  asked.material = {3, Decimal(4)};
  Record variant;
  variant.set(vzk::zakaz_slev, Int{1});
  order.s.oVzk = variant;
  order.s.order.work.PocetZakSkupinProSklad = 2;  // from an earlier order
  order_of(all_brands);
  decide();
  EXPECT_EQ(h().zak_typslevy, 0);
  EXPECT_EQ(h().zak_slevavyk, Decimal());
  EXPECT_EQ(h().zak_slevamat, Decimal());
  EXPECT_EQ(order.s.order.work.PocetZakSkupinProSklad, 0);
  EXPECT_FALSE(run.rebate_group_applies);
}

TEST_F(DiscountPolicy, AContractStandsByItsSourceAndTheCardsValidity) {
  struct Case {
    const char* what;
    std::optional<int> source;
    Date valid_until;
    bool in_force;
  };
  const Case cases[] = {
      {"source 0, valid until yesterday", 0, Date::ymd(2024, 3, 14), false},
      {"source 0, valid until today", 0, Date::ymd(2024, 3, 15), true},
      {"source 3 without a date", 3, Date{}, false},
      {"source not a number counts as 0", std::nullopt, Date::ymd(2023, 1, 1), false},
      {"source 5 needs no date", 5, Date{}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cuszakazka fresh(shop.host.context);
    std::swap(order.s, fresh.s);
    order.s.order.czak = "ZA000001";
    ScriptedDiscounts& asked = discounts();
    asked.contract = DiscountContract{c.source, "SM1", "Rámcová smlouva"};
    card.z_smldp = c.valid_until;
    card.aRabGroups = {group(1, all_brands, "L1", 10)};
    order_of(skoda);
    decide();
    EXPECT_EQ(order.s.order.work.lSmlouva, c.in_force);
    EXPECT_EQ(order.s.order.work.cSmlouvaKod, c.in_force ? "SM1" : "");
    EXPECT_EQ(order.s.order.work.iSmlouvaZdroj, c.in_force ? c.source.value_or(0) : 0);
    EXPECT_EQ(order.s.order.work.dSmlouvaPlatnost, c.in_force ? c.valid_until : Date{});
    // Without a contract in force the groups of a new order apply.
    EXPECT_EQ(h().zak_typslevy, c.in_force ? 0 : 7);
    EXPECT_EQ(h().zak_slevavyk, c.in_force ? Decimal() : Decimal(10));
  }
}

TEST_F(DiscountPolicy, TheDiscountObjectsAnswersHoldUntilAGroupReplacesThem) {
  ScriptedDiscounts& asked = discounts();
  asked.labour = {2, Decimal(8)};
  asked.material = {3, Decimal(6)};
  order_of(skoda);
  decide(1);  // an existing order of type 3: the groups are not asked
  EXPECT_EQ(h().zak_typslevy, 3);
  EXPECT_EQ(h().zak_slevavyk, Decimal(8));
  EXPECT_EQ(h().zak_slevamat, Decimal(6));
  EXPECT_EQ(h().zak_sleva1, Decimal(6));

  card.aRabGroups = {group(1, skoda, "L1", 12, 950)};
  decide(0);
  EXPECT_EQ(h().zak_typslevy, 7);
  EXPECT_EQ(h().zak_slevavyk, Decimal(12));
  EXPECT_EQ(o().sleva_sazba, Decimal(12));
  EXPECT_EQ(o().pevna_sazba, Decimal(950));
  EXPECT_EQ(o().rabsk, "L1");
  EXPECT_EQ(o().rabskpopis, "Skupina L1");
  EXPECT_TRUE(run.rebate_group_applies);
}

TEST_F(DiscountPolicy, TheGroupOfTheOrdersBrandWinsInEitherOrder) {
  rebate_rows();
  const CardRebateGroup labour_brand = group(1, skoda, "LB", 15), labour_all = group(1, all_brands, "LA", 5);
  const CardRebateGroup material_brand = group(2, skoda, "MB", 9), material_all = group(2, all_brands, "MA", 3);
  const CardRebateGroup other_brand = group(1, audi, "LX", 30);
  const std::vector<std::vector<CardRebateGroup>> orders = {
      {labour_all, labour_brand, material_all, material_brand, other_brand},
      {other_brand, material_brand, labour_brand, material_all, labour_all},
  };
  for (const std::vector<CardRebateGroup>& listed : orders) {
    cuszakazka fresh(shop.host.context);
    std::swap(order.s, fresh.s);
    card.aRabGroups = listed;
    order_of(all_brands, skoda);  // a variant for all brands takes the vehicle's
    decide();
    EXPECT_EQ(o().rabsk, "LB");
    EXPECT_EQ(h().zak_slevavyk, Decimal(15));
    EXPECT_EQ(o().rabskm, "MB");
    EXPECT_EQ(h().zak_slevamat, Decimal(9));
    EXPECT_EQ(order.s.order.work.PocetZakSkupinProSklad, 0);
  }
}

TEST_F(DiscountPolicy, WithoutABrandTheMaterialGroupsAreListedForTheStock) {
  rebate_rows();
  card.aRabGroups = {group(1, skoda, "LB", 15),     group(1, all_brands, "LA", 5), group(2, skoda, "MB", 9),
                     group(3, skoda, "TB", 20),     group(2, audi, "MC", 4),       group(3, all_brands, "TA", 11),
                     group(3, all_brands, "TC", 2), group(4, all_brands, "XX", 50)};
  order_of(all_brands, 0, 9);  // all brands and no vehicle: the order has no brand
  decide();
  EXPECT_EQ(h().zak_typslevy, 7);
  EXPECT_EQ(o().rabsk, "LA");  // a labour group for one brand does nothing
  EXPECT_EQ(h().zak_slevavyk, Decimal(5));
  ASSERT_EQ(order.s.order.work.PocetZakSkupinProSklad, 2);
  EXPECT_EQ(order.s.ZakSkupinaProSklad[0].rs_kod, "MB");
  EXPECT_EQ(order.s.ZakSkupinaProSklad[1].rs_kod, "MC");
  EXPECT_EQ(order.s.ZakSkupinaProSklad[1].znac_id, audi);
  // The type-3 groups for all brands apply after the listed ones, the later one winning.
  EXPECT_EQ(o().rabskm, "TC");
  EXPECT_EQ(h().zak_slevamat, Decimal(2));

  cuszakazka fresh(shop.host.context);
  std::swap(order.s, fresh.s);
  order_of(all_brands, 0, 1);  // another order type: the type-3 groups do nothing
  decide();
  EXPECT_EQ(order.s.order.work.PocetZakSkupinProSklad, 2);
  EXPECT_EQ(text::trim(o().rabskm), "");
  EXPECT_EQ(h().zak_slevamat, Decimal(4));  // the last listed group's
}

TEST_F(DiscountPolicy, AMaterialGroupTakesItsRowsFromTheRebateTable) {
  Table& rows = rebate_rows();
  rebate_row(rows, "M1", "OL", 3);
  rebate_row(rows, "M2", "", 40);  // another group's
  rebate_row(rows, "M1", "", 7);
  rebate_row(rows, "M0", "OL", 2);
  struct Case {
    CardRebateGroup applied;
    std::vector<RebateRow> rows;
    int count;
    Decimal material, shown;
  };
  const Case cases[] = {
      // The group's percentage first, for every material group; an empty material group
      // among the table's rows then sets the material discount.
      {group(2, skoda, "M1", 5),
       {{"", Decimal(5), {}}, {"OL", Decimal(3), 1}, {"", Decimal(7), 1}},
       3,
       Decimal(7),
       Decimal()},
      // Without a percentage the first row takes the blank record's place.
      {group(2, skoda, "M0", 0), {{"OL", Decimal(2), 1}}, 1, Decimal(), Decimal()},
      // No percentage and no rows: one blank record, none counted.
      {group(2, skoda, "M9", 0), {{"", Decimal(), Decimal()}}, 0, Decimal(), Decimal()},
      // A margin on the purchase price is shown, never applied, and builds no rows.
      {group(2, skoda, "M1", 25, 0, 3), {}, 0, Decimal(), Decimal(25)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.applied.rs_kod);
    cuszakazka fresh(shop.host.context);
    std::swap(order.s, fresh.s);
    card.aRabGroups = {c.applied};
    order_of(skoda);
    const Int read_before = rows.rows_read();
    decide();
    EXPECT_LE(rows.rows_read() - read_before, 2);  // the group's rows by their key, never the others
    EXPECT_EQ(o().rabskm, c.applied.rs_kod);
    EXPECT_EQ(o().RabatovychSkupin, c.count);
    ASSERT_EQ(order.s.z_aSleva.size(), c.rows.size());
    for (std::size_t n = 0; n < c.rows.size(); ++n) {
      EXPECT_EQ(order.s.z_aSleva[n].srabats, c.rows[n].srabats) << n;
      EXPECT_EQ(order.s.z_aSleva[n].shrabsl, c.rows[n].shrabsl) << n;
      EXPECT_EQ(order.s.z_aSleva[n].shrabrb, c.rows[n].shrabrb) << n;
    }
    EXPECT_EQ(h().zak_slevamat, c.material);
    EXPECT_EQ(h().zak_sleva1, c.shown);
  }
}

TEST_F(DiscountPolicy, TypeSevenNeedsAGroupThatPasses) {
  ScriptedDiscounts& asked = discounts();
  asked.material = {7, Decimal()};
  card.aRabGroups = {group(1, audi, "LX", 30), group(1, std::nullopt, "LN", 20)};
  order_of(skoda);
  decide(1);  // type 7 lets an existing order ask its groups
  EXPECT_EQ(h().zak_typslevy, 0);
  EXPECT_FALSE(run.rebate_group_applies);

  // Closed, the rebate table lets a material group latch but record nothing.
  card.aRabGroups = {group(2, skoda, "MB", 9)};
  decide(0);
  EXPECT_EQ(h().zak_typslevy, 7);
  EXPECT_EQ(text::trim(o().rabskm), "");
  EXPECT_EQ(h().zak_slevamat, Decimal());
}

TEST_F(DiscountPolicy, TheCustomerGroupTextsOfTheOrdersBrand) {
  struct Case {
    std::vector<CardCustomerGroup> groups;
    Text codes, names, lines;
  };
  const Case cases[] = {
      {{{audi, "A1", "Audi klub"}}, "", "", ""},
      {{{skoda, "S1  ", "Flotila  "}}, "S1", "Flotila", "Flotila"},
      {{{all_brands, "V", "VIP"}, {audi, "A1", "Audi klub"}, {skoda, "S1", "Flotila"}},
       "V, S1",
       "VIP, Flotila",
       "VIP\r\nFlotila"},
  };
  for (const Case& c : cases) {
    cuszakazka fresh(shop.host.context);
    std::swap(order.s, fresh.s);
    order_of(999998, skoda);  // counts as all brands: the vehicle's
    CustomerCard orderer;
    orderer.z_id = 5;
    orderer.aZakSkup_vs = c.groups;
    order.s.oObjednatel = orderer;
    zakaznicke_skupiny(order);
    EXPECT_EQ(order.s.order.work.cZakskup_vs_kody, c.codes);
    EXPECT_EQ(order.s.order.work.cZakskup_vs_popisy, c.names);
    EXPECT_EQ(order.s.order.work.cZakskup_vs_popisy_crlf, c.lines);
  }
}

}  // namespace
}  // namespace dilna::testing
