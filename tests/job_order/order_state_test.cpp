// Clearing, the first date and time, VAT rates by type and the surcharge value.
#include <gtest/gtest.h>

#include "application/app.h"
#include "application/app_serw.h"
#include "job_order/cuszakazka.h"
#include "schema/order_extras.h"
#include "schema/settings.h"
#include "support/order_builder.h"

namespace dilna::testing {
namespace {

TEST(OrderState, ClearingForANewOrderKeepsThePreparedIdentity) {
  JobOrderState s;
  s.prepared.z_id = 5;
  s.prepared.dzk_id = "Z";
  s.order.totals.zaro.dan_of(VatClass::second_reduced) = Decimal(3);
  s.order.work.PocetZakSkupinProSklad = 2;
  s.cSkupina = "G1";
  clear_order_state(s, clear_status::new_order);
  EXPECT_EQ(s.prepared.z_id, 5);
  EXPECT_EQ(s.prepared.dzk_id, "Z");
  EXPECT_EQ(s.order.totals.zaro.dan_of(VatClass::second_reduced), Decimal());
  EXPECT_EQ(s.order.work.PocetZakSkupinProSklad, 0);
  EXPECT_EQ(s.cSkupina, "G1");
  clear_order_state(s, clear_status::existing_order);
  EXPECT_EQ(s.prepared.z_id, 0);
  EXPECT_EQ(s.prepared.dzk_id, " ");
}

TEST(OrderState, JoinsAndSplitsTheFirstDateAndTime) {
  OrderHeader h;
  h.zak_adatprv = Date::ymd(2024, 3, 1);
  h.zak_atimprv = "25:70";
  set_zak_adattimprv(h, true);
  EXPECT_EQ(h.zak_adattimprv, DateTime(Date::ymd(2024, 3, 1), 0));
  h.zak_adatprv = Date{};
  h.zak_atimprv = "10:15";
  set_zak_adattimprv(h, true);
  EXPECT_TRUE(h.zak_adattimprv.empty());
  h.zak_adattimprv = DateTime(Date::ymd(2024, 3, 2), 14 * 3600 + 5 * 60 + 33);
  set_zak_adattimprv(h, false);
  EXPECT_EQ(h.zak_atimprv, "14:05");
  EXPECT_EQ(h.zak_adatprv, Date::ymd(2024, 3, 2));
}

TEST(OrderState, VatRateByTypeOnTheLoadedOrder) {
  JobOrderState s;
  s.order.vat.sazba_dph[1] = 21;
  s.order.vat.sazba_dph[2] = 12;
  s.order.header.zak_danova = 1;
  struct Case {
    int type;
    Decimal rate;
  };
  for (const Case& c : {Case{1, 21}, Case{2, 12}, Case{0, 21}, Case{6, 21}, Case{3, 0}})
    EXPECT_EQ(urci_sazbu_dph(s, c.type), c.rate) << c.type;
  s.prepared.zak_vyvoz = 1;
  EXPECT_EQ(urci_sazbu_dph(s, 1), Decimal());
  s.prepared.zak_vyvoz = 0;
  s.order.header.zak_danova = 0;
  EXPECT_EQ(urci_sazbu_dph(s, 2), Decimal());
}

// The three kinds of line turn a VAT type into a class by one rule and differ only in what
// of the order they heed.
TEST(OrderState, VatClassesOfTheKindsOfLine) {
  using C = VatClass;
  struct Case {
    const char* order;  // "taxed", "equal" (taxed, both rates 21), "export", "untaxed"
    Int type;
    C item, surcharge, financial;
  };
  const Case cases[] = {
      {"taxed", 1, C::basic, C::basic, C::basic},
      {"taxed", 2, C::reduced, C::reduced, C::reduced},
      {"taxed", 5, C::second_reduced, C::second_reduced, C::second_reduced},
      {"taxed", 3, C::none, C::none, C::none},
      {"taxed", 4, C::none, C::none, C::none},
      {"taxed", 0, C::basic, C::basic, C::basic},
      {"taxed", 7, C::basic, C::basic, C::basic},
      {"equal", 2, C::basic, C::reduced, C::reduced},
      {"export", 1, C::none, C::basic, C::none},
      {"untaxed", 2, C::none, C::reduced, C::reduced},
  };
  for (const Case& c : cases) {
    JobOrderState s;
    s.order.header.zak_danova = std::string_view(c.order) == "untaxed" ? 0 : 1;
    s.prepared.zak_vyvoz = std::string_view(c.order) == "export" ? 1 : 0;
    s.order.vat.sazba_dph[1] = Decimal(21);
    s.order.vat.sazba_dph[2] = Decimal(std::string_view(c.order) == "equal" ? 21 : 12);
    SCOPED_TRACE(std::string(c.order) + " type " + std::to_string(c.type));
    EXPECT_EQ(vat_class_of(s, c.type, vat_class_rule::item_line), c.item);
    EXPECT_EQ(vat_class_of(s, c.type, vat_class_rule::surcharge), c.surcharge);
    EXPECT_EQ(vat_class_of(s, c.type, vat_class_rule::financial_item), c.financial);
  }
}

TEST(OrderState, JobAmountsAddUpPerMember) {
  JobOrderState s;
  joby_zapocitej_hodnotu(s, 4, &JobValues::prac_posleve, Decimal(100));
  joby_zapocitej_hodnotu(s, 4, &JobValues::prac_posleve, Decimal(50));
  const JobValues& job = s.order.oJobsVal.at(job_key(4));
  EXPECT_EQ(job.ajobs_id, 4);
  EXPECT_EQ(job.prac_posleve, Decimal(150));
  EXPECT_EQ(job.mate_posleve, Decimal());
}

TEST(OrderState, TheDebtMarkerStaysWhenNoQuerySucceeds) {
  OrderWorkshop shop;
  cuszakazka order(shop.host.context);
  order.s.order.payer.ico = "12345678";
  order.zjisti_neuhrazene_pohledavky();  // no invoice table: the own query fails
  EXPECT_EQ(order.s.order.orderer.posplat, Decimal(-999999999));
}

// The brand switches read only the entries the host counts in its list of supported brands.
TEST(OrderState, BrandSwitchesReadTheCountedEntriesOfTheBrandList) {
  OrderWorkshop shop;
  shop.host.tc.aZnacPodpory = {"16", " 77", "400"};
  shop.host.tc.iZnacPodpory = 2;
  const ObjectSwitches switches = cuszakazka(shop.host.context).s.switches;
  EXPECT_TRUE(switches.lZnacka16);
  EXPECT_TRUE(switches.lZnacka7);
  EXPECT_FALSE(switches.lZnacka400);  // listed past the count
  EXPECT_FALSE(switches.lZnacka600);
}

// With several marketing lines brand 7 counts only when its settings name a company.
TEST(OrderState, BrandSevenWithSeveralMarketingLinesNeedsItsSettings) {
  OrderWorkshop shop;
  shop.host.tc.aZnacPodpory = {"7"};
  shop.host.tc.iZnacPodpory = 1;
  app_serw full(shop.host.context);
  shop.host.context.goApp = &full;
  EXPECT_TRUE(cuszakazka(shop.host.context).s.switches.lZnacka7);
  full.flags.lViceMarketingu = true;
  EXPECT_FALSE(cuszakazka(shop.host.context).s.switches.lZnacka7);  // no goSet007
  Record settings;
  settings.set(nast_znacky::f_id, Int{0});
  full.brands.records["goSet007"] = settings;
  EXPECT_FALSE(cuszakazka(shop.host.context).s.switches.lZnacka7);
  full.brands.records["goSet007"]->set(nast_znacky::f_id, Int{3});
  EXPECT_TRUE(cuszakazka(shop.host.context).s.switches.lZnacka7);
  shop.host.context.goApp = nullptr;
}

// The recapitulation closes its work cursors through the object: a non-text third alias ends
// the list, and the alias that was selected stays selected, whatever goApp there is.
TEST(OrderState, ClosingAliasesEndsAtTheFirstArgumentThatIsNoText) {
  OrderWorkshop shop;
  shop.host.context.goApp = nullptr;
  cuszakazka order(shop.host.context);
  for (const char* alias : {"w_prvni", "w_druha", "w_treti"}) shop.session.create_cursor(alias, cHistorie::table);
  shop.session.select("w_treti");
  order.zavri_dbf(Int{1}, {Value("w_prvni"), Value("w_druha"), Value(Int{3}), Value("w_treti")});
  EXPECT_FALSE(shop.session.is_open("w_prvni"));
  EXPECT_FALSE(shop.session.is_open("w_druha"));
  EXPECT_TRUE(shop.session.is_open("w_treti"));
  EXPECT_EQ(shop.session.selected_alias(), "w_treti");
}

// The popup list hides lines whose share for the order is 0 only under an application object
// that says so, as the batch's does; the host's lacks the flag and shows them.
TEST(OrderState, TransferredLinesShowUnlessGoAppHidesThem) {
  OrderWorkshop shop;
  shop.host.context.goApp = nullptr;
  EXPECT_TRUE(shows_transferred_lines(shop.host.context));
  app_serw full(shop.host.context);
  shop.host.context.goApp = &full;
  EXPECT_TRUE(shows_transferred_lines(shop.host.context));
  app batch(shop.host.context);
  shop.host.context.goApp = &batch;
  EXPECT_FALSE(shows_transferred_lines(shop.host.context));
  batch.lZobrazitPrevedene = true;
  EXPECT_TRUE(shows_transferred_lines(shop.host.context));
  shop.host.context.goApp = nullptr;
}

// Construction names the accounting class library when goApp names none, by the host's SQL
// support, and leaves a named one alone.
TEST(OrderState, ConstructionNamesTheAccountingLibraryWhenGoAppLacksIt) {
  OrderWorkshop shop;
  app_serw full(shop.host.context);
  shop.host.context.goApp = &full;
  full.cNuvel_libs_library.clear();
  shop.host.tc.i_SqlVersions = 1;
  cuszakazka with_sql(shop.host.context);
  EXPECT_EQ(full.cNuvel_libs_library, "..\\nuvel_libs\\classlbs\\nuvelwsql");
  full.cNuvel_libs_library.clear();
  shop.host.tc.i_SqlVersions = 0;
  cuszakazka without_sql(shop.host.context);
  EXPECT_EQ(full.cNuvel_libs_library, "..\\nuvel_libs\\classlbs\\nuvelw");
  full.cNuvel_libs_library = "vlastni";
  cuszakazka named(shop.host.context);
  EXPECT_EQ(full.cNuvel_libs_library, "vlastni");
  shop.host.context.goApp = nullptr;
}

// The rate cursor belongs to the data session: the first object makes it from the host's rates,
// none for the export and non-tax types, and a second object keeps it with its current rates.
TEST(OrderState, TheRateCursorIsMadeOncePerDataSession) {
  OrderWorkshop shop;
  shop.host.tc.ats_dph = {Decimal(), Decimal(21), Decimal(12), Decimal(7), Decimal(9), Decimal(10)};
  auto rates = [&] {
    std::vector<std::pair<Int, Decimal>> out;
    for (const Row& row : shop.session.find(CDPH::table.name)->all())
      out.emplace_back(row[CDPH::cid], row[CDPH::csazba]);
    return out;
  };
  if (shop.session.is_open(CDPH::table.name)) shop.session.close(CDPH::table.name);
  cuszakazka first(shop.host.context);
  using Rates = std::vector<std::pair<Int, Decimal>>;
  EXPECT_EQ(rates(), (Rates{{1, Decimal(21)}, {2, Decimal(12)}, {3, Decimal()}, {4, Decimal()}, {5, Decimal(10)}}));
  Table& cursor = *shop.session.find(CDPH::table.name);
  for (Row row : cursor.all())
    if (row[CDPH::cid] == 1) cursor.set(row, CDPH::csazba, Decimal(15));
  shop.host.tc.ats_dph[1] = Decimal(20);
  cuszakazka second(shop.host.context);
  EXPECT_EQ(rates().front(), (std::pair<Int, Decimal>{1, Decimal(15)}));
  EXPECT_EQ(rates().size(), 5u);
}

}  // namespace
}  // namespace dilna::testing
