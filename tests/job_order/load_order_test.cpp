// Loading job orders from real tables: what a second load keeps of the first, and finding an
// order among many.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "application/application_object.h"
#include "host/common_module.h"
#include "job_order/cuszakazka.h"
#include "schema/order_extras.h"
#include "schema/settings.h"
#include "support/order_builder.h"

namespace dilna::testing {
namespace {

CustomerCard firm_card() {
  CustomerCard card;
  card.z_id = 501;
  card.z_ico = "12345678";
  card.z_dic = "CZ12345678";
  card.z_pf = 110;
  card.z_flags = 0b0111;  // invoicing barred, both addresses, no VIN on documents
  card.addresses = {CardAddress{"Stavby Polák", "", "Dlouhá 5", "", "280 02", "Kolín", "CZ", 1},
                    CardAddress{"Stavby Polák a syn", "", "Krátká 1", "", "110 00", "Praha", "CZ", 2}};
  card.z_hkoid = 7;
  card.contacts = {CardContact{
      .zk_id = 7, .zk_prijmeni = "Polák", .zk_jmeno1 = "Jan", .aTelSpoj = {{10, "321 111 222"}, {40, "jan@polak.cz"}}}};
  return card;
}

VehicleCard vehicle_card() {
  VehicleCard v;
  v.v_id = 77;
  v.v_z_id = 501;
  v.v_vin = "TMBJJ7NE5J0123456";
  v.v_spz = "2S1 2345";
  v.v_model = "Octavia";
  v.v_proved = "5E3";
  v.v_palivo = "B";
  v.oVozidAd = std::vector<VehicleServiceRecord>{{5, 12, 15000, 45000, Date::ymd(2023, 5, 2)}};
  return v;
}

class LoadOrder : public ::testing::Test {
 protected:
  LoadOrder() {
    shop.variant("Z", "A", "Servis");
    shop.cards.cards[501] = firm_card();
    shop.vehicles.cards[77] = vehicle_card();
    shop.order("ZA000001")
        .set(aozak::z_id, Int{501})
        .set(aozak::v_id, Int{77})
        .set(aozak::adatpr, Date::ymd(2024, 3, 1))
        .set(aozak::atachom, "45210")
        .set(aozak::azaloha, Decimal(1000))
        .set(aozak::azakdanzal, Decimal(826))
        .set(aozak::asazdph1, Decimal(21))
        .set(aozak::asleva, Decimal(10))
        .set(aozak::aslevj, Int{1})
        .store();
    shop.order("ZA000002").set(aozak::adatpr, Date::ymd(2024, 3, 14)).store();
  }
  OrderWorkshop shop;
};

// The session's rate cursor follows each order loaded into it, back and forth, while rows
// whose rate stands are left as they are.
TEST_F(LoadOrder, TheRateCursorFollowsEachLoadedOrder) {
  shop.order("ZA000003")
      .set(aozak::adanova, Int{1})
      .set(aozak::asazdph1, Decimal(21))
      .set(aozak::asazdph2, Decimal(12))
      .set(aozak::asazdph5, Decimal(10))
      .store();
  shop.order("ZA000004")
      .set(aozak::adanova, Int{1})
      .set(aozak::asazdph1, Decimal(21))
      .set(aozak::asazdph2, Decimal(15))
      .set(aozak::asazdph5, Decimal(10))
      .store();
  cuszakazka order(shop.host.context);
  auto rates_after_loading = [&](const Text& czak) {
    order.vyprazdneni(1);
    order.naplneni(1, czak);
    std::vector<std::pair<Int, Decimal>> rates;
    for (const Row& row : shop.session.find(CDPH::table.name)->all())
      if (row[CDPH::cid] == 1 || row[CDPH::cid] == 2 || row[CDPH::cid] == 5)
        rates.emplace_back(row[CDPH::cid], row[CDPH::csazba]);
    return rates;
  };
  using Rates = std::vector<std::pair<Int, Decimal>>;
  const Rates first{{1, Decimal(21)}, {2, Decimal(12)}, {5, Decimal(10)}};
  EXPECT_EQ(rates_after_loading("ZA000003"), first);
  EXPECT_EQ(rates_after_loading("ZA000004"), (Rates{{1, Decimal(21)}, {2, Decimal(15)}, {5, Decimal(10)}}));
  EXPECT_EQ(rates_after_loading("ZA000003"), first);
}

TEST_F(LoadOrder, LoadsTheOrderItsCustomerAndVehicle) {
  cuszakazka order(shop.host.context);
  order.vyprazdneni(1);
  order.naplneni(1, "ZA000001");
  const OrderReset& o = order.s.order;
  EXPECT_EQ(o.czak, "ZA000001");
  EXPECT_EQ(order.s.prepared.z_id, 501);
  EXPECT_EQ(o.orderer.ico, "12345678");
  EXPECT_EQ(o.orderer.drzitel, "Stavby Polák");        // a firm is named by its main firm line
  EXPECT_EQ(o.payer.odberatel, "Stavby Polák a syn");  // the payer by its registration address
  EXPECT_EQ(o.orderer.connections.telefon, "321 111 222");
  EXPECT_EQ(o.v_k_id, 7);
  EXPECT_EQ(o.vehicle.v_model, "Octavia");
  EXPECT_EQ(o.vehicle.v_vin_tisk, blanks(21));  // the customer asks for no VIN on documents
  EXPECT_EQ(order.s.vehicle_kept.v_km_ol, 45000);
  EXPECT_EQ(o.header.zak_slevavyk, Decimal(10));
  EXPECT_EQ(o.header.zak_slevamat, Decimal(10));
  EXPECT_EQ(o.header.zak_zakl_danove_zalohy_1, Decimal(826));  // no extra values: all in class 1
  EXPECT_TRUE(order.s.customers_kept.z_zakaz_fakturovat);
  EXPECT_EQ(order.s.oKoncovy->z_ico, "12345678");
}

// Whoever pays the order fills the payer's side from its own card: the orderer's card when the
// orderer pays, another customer's when that customer does; the orderer's side stays the
// orderer's either way.
TEST_F(LoadOrder, ThePayerSideComesFromThePayersCard) {
  CustomerCard person;
  person.z_id = 502;
  person.z_pf = legal_form_natural_person;
  person.addresses = {CardAddress{"", "", "Nová 3", "", "280 02", "Kolín", "CZ", 1}};
  person.z_hkoid = 9;
  person.contacts = {
      CardContact{.zk_id = 9, .zk_prijmeni = "Nováková", .zk_jmeno1 = "Eva", .aTelSpoj = {{10, "777 1"}}}};
  shop.cards.cards[502] = person;
  struct Case {
    Text czak;
    Int payer;
    Text ico, odberatel, telefon;
  };
  for (const Case& c : {Case{"ZA000011", 501, "12345678", "Stavby Polák a syn", "321 111 222"},
                        Case{"ZA000012", 502, "", "Nováková Eva", "777 1"}}) {
    SCOPED_TRACE(c.payer);
    shop.order(c.czak).set(aozak::z_id, Int{501}).set(aozak::f_id, c.payer).store();
    cuszakazka order(shop.host.context);
    order.vyprazdneni(1);
    order.naplneni(1, c.czak);
    const OrderReset& o = order.s.order;
    EXPECT_EQ(text::trim(o.payer.ico), c.ico);
    EXPECT_EQ(o.payer.odberatel, c.odberatel);
    EXPECT_EQ(text::trim(o.payer.connections.telefon), c.telefon);
    EXPECT_EQ(order.s.oKoncovy->z_id, c.payer);
    EXPECT_EQ(o.orderer.ico, "12345678");
    EXPECT_EQ(o.orderer.drzitel, "Stavby Polák");
  }
}

TEST_F(LoadOrder, OrderBAfterOrderAKeepsOnlyWhatClearingKeeps) {
  cuszakazka order(shop.host.context);
  order.vyprazdneni(1);
  order.naplneni(1, "ZA000001");
  order.s.currency.me_kod = "EUR";   // the host sets the currency of an order not invoiced
  order.s.eet.cEET_kod_1 = "BKP-1";  // codes waiting for the next bill
  order.s.header_kept.zak_popis = "Servis";
  order.s.order.totals.prac.zakl_of(VatClass::second_reduced) = Decimal(500);
  order.vyprazdneni(1);
  order.naplneni(1, "ZA000002");

  cuszakazka fresh(shop.host.context);
  fresh.vyprazdneni(1);
  fresh.naplneni(1, "ZA000002");

  const OrderReset& b = order.s.order;
  const OrderReset& f = fresh.s.order;
  EXPECT_EQ(b.czak, "ZA000002");
  EXPECT_EQ(order.s.prepared.z_id, 0);
  EXPECT_EQ(order.s.prepared.v_id, 0);
  EXPECT_EQ(b.orderer.ico, f.orderer.ico);
  EXPECT_EQ(b.orderer.h.firma1, blanks(75));
  EXPECT_EQ(b.orderer.drzitel, f.orderer.drzitel);
  EXPECT_EQ(b.payer.odberatel, f.payer.odberatel);
  EXPECT_EQ(b.orderer.connections.telefon, blanks(30));
  EXPECT_EQ(b.v_k_id, 0);
  EXPECT_EQ(b.vehicle.v_vin, blanks(21));
  EXPECT_EQ(b.vehicle.v_vin_tisk, blanks(21));
  EXPECT_FALSE(b.oVozidla.has_value());
  EXPECT_EQ(b.header.zak_zaloha, Decimal());
  EXPECT_EQ(b.header.zak_slevavyk, Decimal());
  EXPECT_EQ(b.header.zak_tach, f.header.zak_tach);
  EXPECT_EQ(b.totals.prac.zakl[TotalsFamily::at(VatClass::second_reduced)], Decimal());
  EXPECT_EQ(b.vat.sazba_dph[1], Decimal());
  // Nothing of A's customer survives: the cards are the empty card, the payer's addresses
  // blank and the customer flags off.
  ASSERT_TRUE(order.s.oObjednatel.has_value());
  EXPECT_EQ(order.s.oObjednatel->z_id, 0);
  EXPECT_EQ(order.s.oKoncovy->z_ico, "");
  EXPECT_EQ(order.s.customers_kept.fh.firma1, blanks(75));
  EXPECT_EQ(order.s.customers_kept.fr.firma1, blanks(75));
  EXPECT_FALSE(order.s.customers_kept.z_zakaz_fakturovat);
  EXPECT_FALSE(order.s.customers_kept.z_uvadet_obe_adresy);
  // Nor of A's vehicle.
  EXPECT_EQ(order.s.vehicle_kept.v_km_ol, 0);
  EXPECT_EQ(order.s.vehicle_kept.v_proved, "");
  EXPECT_EQ(order.s.vehicle_kept.v_palivo, "");
  // What clearing keeps on purpose.
  EXPECT_EQ(order.s.currency.me_kod, "EUR");
  EXPECT_EQ(order.s.eet.cEET_kod_1, "BKP-1");
  EXPECT_EQ(order.s.header_kept.zak_popis, "Servis");
}

TEST_F(LoadOrder, FindsOneOrderAmongManyByItsKey) {
  for (int n = 3; n <= 400; ++n)
    shop.order("ZA" + text::padded_left(std::to_string(n), 6).replace(0, 0, ""))
        .set(aozak::atachom, std::to_string(n))
        .store();
  shop.aozak->commit();
  cuszakazka order(shop.host.context);
  order.vyprazdneni(1);
  order.naplneni(1, "ZA   337");
  EXPECT_EQ(order.s.order.czak, "ZA   337");
  EXPECT_EQ(order.s.order.header.zak_tach, "337");
  EXPECT_EQ(text::trim(shop.aozak->current()[aozak::czak]), "ZA   337");  // left on the order
  EXPECT_NE(order.s.order.aozak_id, 0);

  order.vyprazdneni(1);
  order.naplneni(1, "ZA999999");  // not stored: aozak past its end, the members empty
  EXPECT_TRUE(shop.aozak->eof());
  EXPECT_EQ(order.s.order.aozak_id, 0);
  EXPECT_EQ(order.s.order.header.zak_tach, "");
}

// Whatever the number of stored orders, the load reads the order, the vehicle's visits and the
// customer's orders by key: a bounded number of rows of the open orders and the archive.
TEST_F(LoadOrder, ReadsABoundedNumberOfOrderRowsWhateverTheNumberStored) {
  ApplicationObject app;
  app.oObecneNastaveni = Record();
  app.oObecneNastaveni->set(zakazky::z_statzjis, Int{1});
  app.oObecneNastaveni->set(zakazky::z_histzjis, Int{1});
  shop.host.context.goApp = &app;
  Table& history = shop.session.create_cursor(cHistorie::table.name, cHistorie::table);
  shop.connections.begin();
  for (int n = 3; n <= 300; ++n) {
    const Text number = fmt::format("ZB{:06}", n);
    shop.order(number)
        .set(aozak::z_id, Int{1000 + n})
        .set(aozak::v_id, Int{2000 + n})
        .set(aozak::akaros, fmt::format("TMBJJ7NE5J{:07}", n))
        .set(aozak::aspz, fmt::format("1A{:05}", n))
        .store();
    Row archived = shop.archive->append();
    shop.archive->set(archived, aozak::czak, number);
    shop.archive->set(archived, aozak::z_id, Int{1000 + n});
    shop.archive->set(archived, aozak::akaros, fmt::format("TMBJJ7NE5J{:07}", n));
  }
  shop.aozak->commit();
  shop.archive->commit();
  shop.connections.end();
  shop.order("ZA000003")
      .set(aozak::z_id, Int{501})
      .set(aozak::v_id, Int{77})
      .set(aozak::akaros, vehicle_card().v_vin)
      .set(aozak::adatuzp, Date::ymd(2023, 9, 1))
      .set(aozak::akoncena, Decimal(700))
      .store();

  cuszakazka order(shop.host.context);
  const Int open_before = shop.aozak->rows_read();
  const Int archive_before = shop.archive->rows_read();
  order.vyprazdneni(1);
  order.naplneni(1, "ZA000001");
  EXPECT_EQ(order.s.order.vehicle.v_poc_na, 1);  // ZA000003; the order itself has no taxable date
  EXPECT_EQ(order.s.order.orderer.poc_na, 1);
  int listed = 0;
  for (const Row& row : history.all()) listed += row[cHistorie::czak] == "ZA000003" ? 1 : 100;
  EXPECT_EQ(listed, 1);
  // The order and the two orders of its customer and its vehicle, none of the other 596.
  EXPECT_LE(shop.aozak->rows_read() - open_before, 6);
  EXPECT_LE(shop.archive->rows_read() - archive_before, 2);
}

TEST_F(LoadOrder, ANewOrderWithoutNumberIsLabelledAndDated) {
  cuszakazka order(shop.host.context);
  order.s.prepared.dzk_id = "Z";
  order.s.prepared.tzk_id = "A";
  order.s.prepared.v_id = 0;
  order.vyprazdneni(0);
  order.naplneni(0, "");
  EXPECT_EQ(order.s.order.czak, "Nová zakázka");
  EXPECT_EQ(order.s.prepared.dzk_id, "Z");
  EXPECT_EQ(order.s.order.header.zak_datprij, Date::ymd(2024, 3, 15));
  EXPECT_EQ(order.s.order.header.zak_datdok, Date::ymd(2024, 3, 15));  // dok_dnu 0
  EXPECT_TRUE(order.s.order.header.zak_datpv.empty());                 // no vehicle
  const DateTime now = shop.host.clock.local_now();                    // the station's time, seconds included
  EXPECT_EQ(order.s.order.header.zak_casprij, fmt::format("{:02}:{:02}:00", now.hour(), now.minute()));
}

TEST_F(LoadOrder, ANewOrderWithoutNumberTakesIdRatesAndAccountFromTheRowTheHostPositioned) {
  shop.host.tc.oFirma.accounts = {
      CardBankAccount{.id = 3, .predc = "19", .cislo = "123457", .bkod = "0100", .nazev = "KB"}};
  Row prepared = shop.order("")
                     .set(aozak::asazdph1, Decimal(21))
                     .set(aozak::asazdph2, Decimal(12))
                     .set(aozak::asazdph5, Decimal(10))
                     .set(aozak::fu_id, Int{3})
                     .store();
  shop.aozak->go(prepared.recno());
  cuszakazka order(shop.host.context);
  order.s.prepared.dzk_id = "Z";
  order.s.prepared.tzk_id = "A";
  order.vyprazdneni(0);
  order.naplneni(0, "");
  EXPECT_EQ(order.s.order.aozak_id, prepared[aozak::aozak_id]);
  EXPECT_EQ(order.s.order.vat.sazba_dph[1], Decimal(21));
  EXPECT_EQ(order.s.order.vat.sazba_dph[2], Decimal(12));
  EXPECT_EQ(order.s.order.vat.sazba_dph[5], Decimal(10));
  EXPECT_EQ(order.s.order.header.zak_ucet_id, 3);
  EXPECT_EQ(order.s.order.header.zak_ucet, "19-123457/0100  KB");
}

// The discount object of a contract-free order that answers type 7 (rebate groups).
class RebateGroupDiscounts final : public DiscountObject {
 public:
  LabourDiscountAnswer _poz_zjistit_slevu(std::string_view) override { return {}; }
  std::optional<DiscountContract> oSmlouva() const override { return std::nullopt; }
  MaterialDiscountAnswer _mat_zjistit_slevu(std::string_view) override { return {7, Decimal()}; }
};

class RebateGroupModule final : public CommonModule {
 public:
  std::unique_ptr<OrderSearcher> zak_vyhledavac() override { return nullptr; }
  std::unique_ptr<DiscountObject> zak_slevy(DataSession&) override { return std::make_unique<RebateGroupDiscounts>(); }
  std::unique_ptr<TabletValues> zak_tablet() override { return nullptr; }
};

// Every step of the load reads the order row as the steps before it wrote it: flag bit 0 stores
// type 7, after which no stored percentage applies; the orderer step writes the vehicle's
// holder; the copy of the record takes both.
TEST_F(LoadOrder, EachStepReadsTheOrderRowAsTheStepsBeforeItWroteIt) {
  RebateGroupModule common;
  shop.host.context.modules.common = &common;
  CustomerCard holder = firm_card();
  holder.z_id = 502;
  holder.aRabGroups = {
      CardRebateGroup{.rs_id = 1, .rs_kod = "LA", .rs_typ = 1, .rs_vykon = Decimal(15), .znac_id = Int{999999}}};
  shop.cards.cards[502] = holder;
  shop.vehicles.cards[77].v_z_id = 502;
  shop.order("ZA000003").set(aozak::v_id, Int{77}).set(aozak::asleva, Decimal(10)).set(aozak::aslevj, Int{1}).store();
  cuszakazka order(shop.host.context);
  order.vyprazdneni(1);
  order.naplneni(1, "ZA000003", Int{1});
  const Row stored = *shop.aozak->first(aozak::CZAK, Text("ZA000003"));
  EXPECT_EQ(stored[aozak::aslevj], 7);
  EXPECT_EQ(stored[aozak::z_id], 502);
  EXPECT_EQ(order.s.order.header.zak_slevavyk, Decimal(15));  // the labour group's
  EXPECT_EQ(order.s.order.header.zak_slevamat, Decimal());    // type 7 takes no stored percentage
  ASSERT_TRUE(order.s.order.oZakazka.has_value());
  EXPECT_EQ((*order.s.order.oZakazka)[aozak::aslevj], 7);
  EXPECT_EQ((*order.s.order.oZakazka)[aozak::z_id], 502);
  order.vyprazdneni(1);
  order.naplneni(1, "ZA000003");  // a second load agrees with the first
  EXPECT_EQ(order.s.order.header.zak_slevamat, Decimal());
  shop.host.context.modules.common = nullptr;
}

// A load that writes into a buffered aozak commits the order's row alone, forced: another
// order's change that the host still holds stays pending, and the host's revert drops it.
TEST_F(LoadOrder, AWriteCommitsTheOrdersRowAndNothingTheHostHolds) {
  shop.order("ZA000003").set(aozak::atachom, "1000").store();
  shop.aozak->set_buffering(Buffering::table_optimistic);
  Row other = *shop.aozak->first(aozak::CZAK, Text("ZA000003"));
  shop.aozak->set(other, aozak::atachom, Text("2222"));
  for (const Int flags : {Int{0}, Int{1} << 1}) {
    SCOPED_TRACE(flags);
    cuszakazka order(shop.host.context);
    order.vyprazdneni(1);
    order.naplneni(1, "ZA000001", flags);
    const Row mine = *shop.aozak->first(aozak::CZAK, Text("ZA000001"));
    EXPECT_EQ(text::trim(shop.aozak->stored(mine).value()[aozak::aobjed]), flags == 0 ? "" : "Stavby Polák");
    EXPECT_EQ(shop.aozak->stored(other).value()[aozak::atachom], "1000");
    EXPECT_EQ(shop.aozak->get(other.recno()).value()[aozak::atachom], "2222");
  }
  shop.aozak->revert();
  EXPECT_EQ(shop.aozak->get(other.recno()).value()[aozak::atachom], "1000");
}

}  // namespace
}  // namespace dilna::testing
