// The vehicle side of an order: service records, equipment, tyre storage, campaigns and the
// surcharge position, on real tables.
#include <gtest/gtest.h>

#include <stdexcept>

#include "application/app.h"
#include "host/table_homes.h"
#include "job_order/cuszakazka.h"
#include "schema/order_extras.h"
#include "schema/settings.h"
#include "schema/vehicles.h"
#include "support/order_builder.h"

namespace dilna::testing {
namespace {

// Gives the earliest date on which a campaign may have ended and still count. With 1 March 2024,
// one that ended on 1 February is left out and one ending on 30 April is kept.
class CampaignForm final : public ActiveForm {
 public:
  std::optional<Date> dKampanMusiKoncitNejdrive() const override { return Date::ymd(2024, 3, 1); }
};

class VehicleSide : public ::testing::Test {
 protected:
  // The card is registered under the same id 77 that the stored order carries in v_id, so loading
  // ZA000001 finds it.
  VehicleSide() {
    shop.variant("Z", "A", "Servis");
    VehicleCard v;
    v.v_id = 77;
    v.v_z_id = 0;
    v.v_spz = "2S1 2345";
    shop.vehicles.cards[77] = v;
    shop.order("ZA000001").set(aozak::v_id, Int{77}).store();
  }
  std::filesystem::path root() const { return shop.host.folder.path() / "inst/data/servis/zakazky"; }
  // Creates an empty table in the folder of the orders' data. A test makes just the tables it
  // needs, and the order loads without the rest.
  Table& table(const TableDef& def) { return shop.session.create(root() / def.name, def); }
  // May be called again on the same order: emptying comes first, so the second load shows what the
  // tables hold by then.
  void load(cuszakazka& order) {
    order.vyprazdneni(1);
    order.naplneni(1, "ZA000001");
  }
  OrderWorkshop shop;
};

// The values are derived from the status so that each field reveals its source row: status 2 gives
// an interval of 2 x 10 = 20 and a mileage of 2 x 1000 = 2000, status 3 gives 30, and status 4
// gives 4 January.
TEST_F(VehicleSide, ACardWithoutServiceRecordsTakesThemFromTheRegisterButTheOil) {
  Table& records = table(vozid_ad::table);
  for (Int status : {2, 3, 4, 5}) {
    Row r = records.append();
    records.set(r, vozid_ad::v_id, Int{77});
    records.set(r, vozid_ad::status, status);
    records.set(r, vozid_ad::dt_int, status * 10);
    records.set(r, vozid_ad::km_last, status * 1000);
    records.set(r, vozid_ad::dt_last, Date::ymd(2023, 1, static_cast<int>(status)));
  }
  cuszakazka order(shop.host.context);
  load(order);
  const Vehicle& v = order.s.order.vehicle;
  EXPECT_EQ(v.v_intro_mm, 20);
  EXPECT_EQ(v.v_km_ro, 2000);
  EXPECT_EQ(v.v_intbr_mm, 30);
  EXPECT_EQ(v.v_dat_ch, Date::ymd(2023, 1, 4));
  // All stored intervals and mileages are above zero, so a zero in the oil fields proves that no
  // row was copied into them.
  EXPECT_EQ(v.v_intol_mm, 0);
  EXPECT_EQ(order.s.vehicle_kept.v_km_ol, 0);
}

// A vehicle module that raises (its card object cannot be made) is silent: the order loads
// without a card, and nothing reaches the host.
TEST_F(VehicleSide, AVehicleModuleThatRaisesLoadsTheOrderWithoutACard) {
  struct Raising final : VehicleModule {
    // Throws where a module without the card would return an empty optional. The order must end in
    // the same state either way.
    std::optional<VehicleCard> call_frm(Int) override { throw std::runtime_error("O_VOZY"); }
  } raising;
  shop.host.context.modules.vehicle = &raising;
  cuszakazka order(shop.host.context);
  EXPECT_NO_THROW(load(order));
  EXPECT_EQ(order.s.order.czak, "ZA000001");
  EXPECT_FALSE(order.s.order.oVozidla.has_value());
  EXPECT_TRUE(shop.host.errors.entries().empty());
}

TEST_F(VehicleSide, EquipmentListsTheChosenItemsFirst) {
  Table& catalogue = table(equipment_catalogue::table);
  const std::pair<Int, Text> items[] = {{1, "Rezerva"}, {2, "Lékárnička"}, {3, "Trojúhelník"}, {4, "Hever"}};
  for (const auto& [id, name] : items) {
    Row r = catalogue.append();
    catalogue.set(r, equipment_catalogue::d_id, id);
    catalogue.set(r, equipment_catalogue::d_aktivni, true);
    catalogue.set(r, equipment_catalogue::d_popis, name);
  }
  Row retired = catalogue.append();  // no longer offered, but chosen on this order
  catalogue.set(retired, equipment_catalogue::d_id, Int{5});
  catalogue.set(retired, equipment_catalogue::d_popis, Text("Kryt kol"));
  Table& chosen = table(adoplnky::table);
  Row choice = chosen.append();
  chosen.set(choice, adoplnky::czak, Text("ZA000001"));
  // Position in the row is the order of choice, so item 3 must come before item 1 in the slots
  // although the catalogue lists them the other way round.
  const Int ids[] = {3, 5, 99, 1};  // 99 is gone from the catalogue
  for (std::size_t n = 0; n < 4; ++n) chosen.set(choice, adoplnky::d[n], ids[n]);
  // Open before the load, because the load fills this grid along with the header's slots.
  Table& grid = shop.session.create_cursor(cvybava::table.name, cvybava::table);

  cuszakazka order(shop.host.context);
  load(order);
  // Chosen items take the leading slots in their order of choice and the rest of the catalogue
  // follows. The slot of 99 keeps its place but is not ticked.
  const auto& slots = order.s.order.header.zak_adopln;
  const std::pair<int, Text> expected[] = {{1, "Trojúhelník"}, {1, "Kryt kol"},   {0, "Trojúhelník"},
                                           {1, "Rezerva"},     {0, "Lékárnička"}, {0, "Hever"}};
  for (std::size_t n = 0; n < 6; ++n) {
    EXPECT_EQ(slots[n].ticked, expected[n].first) << n;
    EXPECT_EQ(slots[n].text, expected[n].second) << n;
  }
  EXPECT_EQ(slots[6].text, "");
  int rows = 0, ticked = 0;
  // The comma operator runs both counts for each row. The grid has one row per catalogue item, the
  // retired one included, and ticks 1, 3 and 5; 99 has no row to tick.
  for (const Row& r : grid.all()) ++rows, ticked += r[cvybava::vybrat] ? 1 : 0;
  EXPECT_EQ(rows, 5);
  EXPECT_EQ(ticked, 3);
}

// A new order that copies another's equipment tells the form so, also where no order keeps a
// choice of equipment.
class CopyingForm final : public ActiveForm {
 public:
  // Names ZA000001 as the order to copy from, which makes the load treat the equipment as copied.
  std::optional<NewOrderSource> oNovaZakazka() const override { return NewOrderSource{"ZA000001", 1}; }
  void set_lZmenaDoplnku(bool changed) override { told = changed; }
  bool told = false;
};

// Neither the catalogue nor the table of choices is created. The form must hear of the change all
// the same, so the notice cannot depend on finding rows.
TEST_F(VehicleSide, CopyingEquipmentTellsTheFormWithoutAChoicesTable) {
  shop.session.create_cursor(cvybava::table.name, cvybava::table);
  CopyingForm form;
  cuszakazka order(shop.host.context);
  order.active = &form;
  load(order);
  EXPECT_TRUE(form.told);
}

// Rows are stored from 22 down to 1, so reading them in stored order would put 22 first. No
// choices are stored, which leaves the catalogue's order alone to decide the slots.
TEST_F(VehicleSide, EquipmentFollowsTheCataloguesOrderAndTakesTwentyItems) {
  Table& catalogue = table(equipment_catalogue::table);
  for (Int id = 22; id >= 1; --id) {  // stored from the last id down
    Row r = catalogue.append();
    catalogue.set(r, equipment_catalogue::d_id, id);
    catalogue.set(r, equipment_catalogue::d_aktivni, true);
    catalogue.set(r, equipment_catalogue::d_popis, "Položka " + std::to_string(id));
  }
  // Makes the catalogue read by id; the order is expected to follow whatever order is set on the
  // table.
  catalogue.set_order(equipment_catalogue::D_ID.name);
  Table& grid = shop.session.create_cursor(cvybava::table.name, cvybava::table);
  cuszakazka order(shop.host.context);
  load(order);
  const auto& slots = order.s.order.header.zak_adopln;
  EXPECT_EQ(slots[0].text, "Položka 1");
  EXPECT_EQ(slots[19].text, "Položka 20");
  int rows = 0;
  // An id above 20 adds 100 instead of 1, so a grid of twenty rows with 21 among them would give
  // 119 and fail, where a plain count would pass.
  for (const Row& r : grid.all()) rows += r[cvybava::d_id] <= 20 ? 1 : 100;
  EXPECT_EQ(rows, 20);  // the first twenty of the catalogue's order, 21 and 22 left out
}

TEST_F(VehicleSide, TyresAreFoundInStorageByVehicleOrByPlate) {
  Table& stored_vehicles = shop.session.create_cursor(pn_vozidlo::table.name, pn_vozidlo::table);
  Table& places = shop.session.create_cursor(pn_sklad::table.name, pn_sklad::table);
  Row vehicle = stored_vehicles.append();
  stored_vehicles.set(vehicle, pn_vozidlo::vozidlo_id, Int{4});
  // Id 990 does not match the order's 77, so the plate must make the match. "2S1-23 45" and "2S1
  // 2345" agree once spaces and the hyphen are disregarded.
  stored_vehicles.set(vehicle, pn_vozidlo::v_id, Int{990});  // another id, the same plate
  stored_vehicles.set(vehicle, pn_vozidlo::aspz, Text("2S1-23 45"));
  Row place = places.append();
  // The place refers to the stored vehicle by vozidlo_id, not by the v_id that orders use.
  places.set(place, pn_sklad::vozidlo_id, Int{4});
  places.set(place, pn_sklad::stav, Int{0});
  cuszakazka order(shop.host.context);
  load(order);
  EXPECT_EQ(order.s.order.work.iPneSeUs_uskladneno, 0);  // taken out of storage
  // The same place is switched to stored and the order loaded again, so stav is the one difference
  // between the two results.
  places.set(place, pn_sklad::stav, Int{1});
  load(order);
  EXPECT_EQ(order.s.order.work.iPneSeUs_uskladneno, 1);
}

// Two dates decide whether a campaign counts: it must have started by today, and it must not have
// ended before the date the form gives. Campaigns 2 and 3 each fail one of these, so the first
// load finds nothing.
TEST_F(VehicleSide, CampaignsOfBrand7MarkTheOrder) {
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
  campaign(2, Date::ymd(2024, 3, 16), Date::ymd(2024, 6, 30));  // starts tomorrow
  campaign(3, Date::ymd(2023, 1, 1), Date::ymd(2024, 2, 1));    // ended before the form's date
  CampaignForm form;
  cuszakazka order(shop.host.context);
  order.active = &form;
  load(order);
  EXPECT_FALSE(order.s.order.work.lNejakaAktivniKampan);
  EXPECT_FALSE(order.s.order.orderer.SpadaDoKampane);

  // Runs from January to the end of April and so passes both date checks.
  campaign(1, Date::ymd(2024, 1, 1), Date::ymd(2024, 4, 30));
  // Ties campaign 1 to both the vehicle and the order; the offer's state 2 expected below comes
  // from this row.
  Row row = handled.append();
  handled.set(row, kampanr::id_kamp, Int{1});
  handled.set(row, kampanr::v_id, Int{77});
  handled.set(row, kampanr::czak, Text("ZA000001"));
  handled.set(row, kampanr::pozn, Text("Nabídka zimních pneu"));
  handled.set(row, kampanr::stav_nabid, Int{2});
  load(order);
  EXPECT_TRUE(order.s.order.work.lNejakaAktivniKampan);
  EXPECT_TRUE(order.s.order.orderer.SpadaDoKampane);
  EXPECT_TRUE(order.s.order.orderer.NabidkaPoKampani);
  EXPECT_EQ(order.s.order.orderer.StavNabid, 2);
}

TEST_F(VehicleSide, TheVehicleTablesOpenAndCloseForTheHost) {
  // Set before table_path is called, so that the tables are created under the root in which the
  // order will look for them.
  shop.host.tc.cfn_dataroot = (shop.host.folder.path() / "inst/data").string() + "/";
  cuszakazka order(shop.host.context);
  shop.session.create(table_path(shop.host.tc, vozid_ev::table), vozid_ev::table);
  // Creating leaves the table open. It is closed again so that a later is_open can be credited to
  // database_vozidel.
  shop.session.close(vozid_ev::table.name);
  // The register opens, the service records fail, and nothing is rolled back. A caller that gets
  // false therefore still has to close.
  EXPECT_FALSE(order.database_vozidel("Open"));             // the service records are missing
  EXPECT_TRUE(shop.session.is_open(vozid_ev::table.name));  // what opened before the error stays
  EXPECT_TRUE(order.database_vozidel("close"));
  EXPECT_FALSE(shop.session.is_open(vozid_ev::table.name));
  shop.session.create(table_path(shop.host.tc, vozid_ad::table), vozid_ad::table);
  shop.session.close(vozid_ad::table.name);
  // The word is matched without regard to case: "Open" above and "OPEN" here both open the tables.
  EXPECT_TRUE(order.database_vozidel("OPEN"));
  EXPECT_TRUE(shop.session.is_open(vozid_ev::table.name));
  EXPECT_TRUE(shop.session.is_open(vozid_ad::table.name));
  EXPECT_TRUE(order.database_vozidel(""));  // anything but "OPEN" closes
  EXPECT_FALSE(shop.session.is_open(vozid_ad::table.name));
  EXPECT_TRUE(order.close_prod());
}

// Base 1 takes the material, 2 the labour and 3 their sum: (1000 + 500) x 2 % = 30. The limit caps
// downwards, 350 to 200, and applies when it is switched on and above zero; a negative amount
// already lies below it. Rounding comes last: 1234.56 x 10 % = 123.456 becomes 123.5 in tenths,
// and -12.345 becomes -12.35 in hundredths.
TEST_F(VehicleSide, TheSurchargeValueByItsSettings) {
  struct Case {
    const char* what;
    Int on, base;
    int percent;
    Int limit_on;
    int limit;
    Int rounding;
    const char *material, *labour, *expected;
  };
  const Case cases[] = {
      {"material and labour, to whole units", 1, 3, 2, 0, 0, 1, "1000", "500", "30"},
      {"capped at the limit", 1, 1, 35, 1, 200, 0, "1000", "0", "200"},
      {"a limit of 0 does not apply", 1, 1, 35, 1, 0, 0, "1000", "0", "350"},
      {"a limit switched off does not apply", 1, 1, 35, 0, 200, 0, "1000", "0", "350"},
      {"a negative base is not capped", 1, 1, 35, 1, 200, 0, "-1000", "0", "-350"},
      {"labour alone, to tenths", 1, 2, 10, 0, 0, 2, "999", "1234.56", "123.5"},
      {"to hundredths, half away from zero", 1, 1, 10, 0, 0, 5, "-123.45", "0", "-12.35"},
      {"an unknown base", 1, 4, 10, 0, 0, 0, "1000", "1000", "0"},
      {"switched off", 0, 3, 10, 0, 0, 0, "1000", "1000", "0"},
      {"no percentage", 1, 3, 0, 0, 0, 0, "1000", "1000", "0"},
  };
  app application(shop.host.context);
  cuszakazka order(shop.host.context);
  // Called before goApp is set: missing settings give zero instead of an error.
  EXPECT_EQ(order.hodnota_djm(Decimal(1000), Decimal(1000)), Decimal());  // no settings at all
  shop.host.context.goApp = &application;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh record for each case, so no setting is left over from the previous one.
    Record settings;
    settings.set(zakazky::z_djm, c.on);
    settings.set(zakazky::z_djmzceho, c.base);
    settings.set(zakazky::z_djmproc, Decimal(c.percent));
    settings.set(zakazky::z_djmomez, c.limit_on);
    settings.set(zakazky::z_djmkc, Decimal(c.limit));
    settings.set(zakazky::z_djmzaok, c.rounding);
    application.oObecneNastaveni = settings;
    // The amounts are kept as text and parsed, which keeps 1234.56 exact. The results are
    // dereferenced unchecked, so each text in the table must be a valid number.
    EXPECT_EQ(order.hodnota_djm(*Decimal::parse(c.material), *Decimal::parse(c.labour)), *Decimal::parse(c.expected));
  }
  // application is local to the test and the context is not, so the pointer must not outlast it.
  shop.host.context.goApp = nullptr;
}

// Four bills run on one order, each starting from the position the previous one left: changed,
// unchanged, cancelled, then made anew. The steps cannot be reordered, since the surcharge already
// on the order is part of the billed labour and is taken off before the 10 % is worked out.
TEST_F(VehicleSide, TheSurchargePositionFollowsTheLastBill) {
  app application(shop.host.context);
  Record settings;
  settings.set(zakazky::z_djm, Int{1});
  settings.set(zakazky::z_djmproc, Decimal(10));
  settings.set(zakazky::z_djmzceho, Int{2});  // of the labour
  settings.set(zakazky::z_djmmech, Int{4});
  application.oObecneNastaveni = settings;
  shop.host.context.goApp = &application;
  Table& positions = table(aopozice::table);
  Row existing = positions.append();
  positions.set(existing, aopozice::czak, Text("ZA000001"));
  // Code 97 marks the surcharge position; the search for the new position below uses it too.
  positions.set(existing, aopozice::bkods, Int{97});
  positions.set(existing, aopozice::bscnc, Decimal(120));
  // Kept to show that the first bill changes this row in place and does not replace it.
  const Int id = existing[aopozice::id];

  cuszakazka order(shop.host.context);
  load(order);
  // Sets the billed labour before discount, which includes the surcharge position itself.
  auto bill_labour = [&](int amount) { order.s.order.totals.prac.predslevou = Decimal(amount); };
  // Reads the row again by record number at each call, because existing holds the values from
  // before the bill. It also works after the cancellation, as the record stays in the table.
  auto position = [&] { return *positions.get(existing.recno()); };

  bill_labour(1120);  // 1000 of labour and the 120 carried: 100
  order.napln_djm();
  EXPECT_EQ(position()[aopozice::bscnc], Decimal(100));
  EXPECT_EQ(position()[aopozice::bcmech1], 4);
  EXPECT_EQ(position()[aopozice::typdph], 1);
  EXPECT_EQ(position()[aopozice::id], id);
  EXPECT_EQ(order.s.order.header.zak_djm, Decimal(100));

  Row changed = position();
  // A marker: a new surcharge position gets the unit "x", so an "h" that survives shows the row
  // was not rewritten.
  positions.set(changed, aopozice::bmj, Text("h"));
  // 1100 less the 100 now carried is 1000, and 10 % of that equals the stored price.
  bill_labour(1100);  // the same 100 again: nothing is written
  order.napln_djm();
  EXPECT_EQ(position()[aopozice::bmj], "h");

  // 100 less the 100 carried leaves 0. The row is not deleted; its order number is overwritten, so
  // searches by the order no longer find it.
  bill_labour(100);  // no labour besides the surcharge: the position leaves the order
  order.napln_djm();
  EXPECT_EQ(position()[aopozice::czak], "ZRUSENO");
  EXPECT_EQ(order.s.order.header.zak_djm, Decimal());

  // Nothing is carried any more, so the full 500 counts and 10 % gives 50.
  bill_labour(500);  // no position any more: a new one
  order.napln_djm();
  const std::optional<Row> added = positions.first(aopozice::CZAKBKODS, Text("ZA000001"), Int{97});
  ASSERT_TRUE(added.has_value());
  EXPECT_EQ((*added)[aopozice::bscnc], Decimal(50));
  EXPECT_EQ((*added)[aopozice::kulcc], Decimal(1));
  EXPECT_EQ((*added)[aopozice::bmj], "x");
  // One character is compared, although it takes two bytes.
  EXPECT_EQ(text::left((*added)[aopozice::bpol], 1), "\xCB\x99");
  shop.host.context.goApp = nullptr;
}

}  // namespace
}  // namespace dilna::testing
