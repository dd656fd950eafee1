// Every table the load uses only when it is open may really be closed: with it open the load
// takes the order's row from it, closed the load runs on and leaves the member as cleared.
#include <gtest/gtest.h>

#include <functional>

#include "job_order/cuszakazka.h"
#include "schema/fleet.h"
#include "schema/order_extras.h"
#include "schema/vehicles.h"
#include "support/order_builder.h"

namespace dilna::testing {
namespace {

// Drives one fixture through a list of cases, each pairing a table with a function that puts the
// order's row in it and a check of what the load left in the order. For each case the loop makes
// or reuses the table, fills it, builds a fresh order and loads it, then closes the table and
// loads the same order again. The cases share one session and one host: tables opened beside a
// case's own, and brand switches set by a fill, stay in force for the later cases, so the order of
// the list matters.
struct OptionalTable {
  const char* what;
  const TableDef* def;
  std::function<void(Table&, Int order_id)> fill;  // the order's row
  std::function<bool(const cuszakazka&)> taken;    // the load took the row
};

class OrderForm final : public HolderForm {
 public:
  Text name() const override { return "FRMZAKAZKY"; }
};

// Answers true in both loads of a case, so in the brand-9 case the closed table is the only thing
// that differs between them.
class BrandNineForm final : public ActiveForm {
 public:
  std::optional<bool> lPodporaZnacky_9() const override { return true; }
};

class OptionalTables : public ::testing::Test {
 protected:
  OptionalTables() {
    shop.variant("Z", "A", "Servis");
    // The cases find the order by these values: centre D1 and vehicle 77 recur in their rows. 826
    // differs from the 700.5 of the extra values case, so its check can tell the two sources
    // apart.
    order_id = shop.order("ZA000001")
                   .set(aozak::stredisko, "D1")
                   .set(aozak::azakdanzal, Decimal(826))
                   .set(aozak::v_id, Int{77})
                   .store()[aozak::aozak_id];
    shop.aozak->commit();
    VehicleCard vehicle;  // without service records of its own
    vehicle.v_id = 77;
    vehicle.v_spz = "2S1 2345";
    shop.vehicles.cards[77] = vehicle;
    // Payer 600 exists in every case; the default payers case depends on its own row to bring the
    // number into f_id.
    CustomerCard payer;
    payer.z_id = 600;
    shop.cards.cards[600] = payer;
  }
  // The second load of a case reuses the object, so clearing must come first: a value left from
  // the first load would pass for a row taken from a closed table. The forms are fixture members
  // and outlive the order that points to them.
  void load(cuszakazka& order) {
    order.holder = &order_form;
    order.active = &brand_nine;
    order.vyprazdneni(1);
    order.naplneni(1, "ZA000001");
  }
  // A table that a case needs open beside its own: opened, or made with a row.
  Table& beside(const TableDef& def, const std::function<void(Table&)>& fill = {}) {
    // An open table is returned with the rows it has and fill is not run; the same holds for a
    // file found on disk. Only a newly made table gets its row, so repeated calls do not add
    // duplicates.
    if (shop.session.is_open(def.name)) return shop.session.table(def.name);
    const auto path = folder() / def.name;
    if (def.home.root != TableRoot::none && shop.session.exists(path)) return shop.session.open(path, {.def = &def});
    Table& table =
        def.home.root == TableRoot::none ? shop.session.create_cursor(def.name, def) : shop.session.create(path, def);
    // Without a second argument fill is an empty std::function, and calling that would throw.
    if (fill) fill(table);
    return table;
  }
  // The loop creates its file tables in this same folder, which is how a table closed by an
  // earlier case can be found again by its name.
  std::filesystem::path folder() const { return shop.host.folder.path() / "inst/data/servis/zakazky"; }
  static void catalogue_item(Table& t) {
    Row r = t.append();
    t.set(r, equipment_catalogue::d_id, Int{1});
    t.set(r, equipment_catalogue::d_aktivni, true);
    t.set(r, equipment_catalogue::d_popis, Text("Rezerva"));
  }
  static void stored_tyres(Table& t) {
    Row r = t.append();
    t.set(r, pn_sklad::vozidlo_id, Int{4});
    t.set(r, pn_sklad::stav, Int{1});
  }
  // Joins the order to the stored tyres: vehicle 77 maps to storage vehicle 4, and the
  // stored_tyres row carries that same 4. Both tables are needed for the check to hold.
  static void stored_vehicle(Table& t) {
    Row r = t.append();
    t.set(r, pn_vozidlo::vozidlo_id, Int{4});
    t.set(r, pn_vozidlo::v_id, Int{77});
  }
  OrderWorkshop shop;
  OrderForm order_form;
  BrandNineForm brand_nine;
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
         // The time is in seconds after midnight: 7 * 3600 + 30 * 60 = 27000, or 07:30.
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
         // This row is keyed by the order's id and not by its number, which is why fill receives
         // the id. The amount is text with a decimal comma and must arrive as 700.5.
         Row r = t.append();
         t.set(r, zak_values::rec_id, id);
         t.set(r, zak_values::zv_typ, Int{6});
         t.set(r, zak_values::zv_value, Text("700,50"));
       },
       [](const cuszakazka& o) { return o.s.order.header.zak_zakl_danove_zalohy_1 == Decimal::parse("700.5"); }},
      {"default payers of the variant", &vzkz::table,
       [](Table& t, Int) {
         Row r = t.append();
         t.set(r, vzkz::dzk_id, Text("Z"));
         t.set(r, vzkz::tzk_id, Text("A"));
         t.set(r, vzkz::z_id, Int{600});
       },
       [](const cuszakazka& o) { return o.s.prepared.f_id == 600; }},
      {"brand-9 order values", &zak_spec::table,
       [](Table& t, Int) {
         Row r = t.append();
         t.set(r, zak_spec::czak, Text("ZA000001"));
         t.set(r, zak_spec::zp_dopr, Text("Vlastní"));
         t.go_top();  // the host stands it on the order's row
       },
       [](const cuszakazka& o) { return text::trim(o.s.order.header.zak_zp_dopr) == "Vlastní"; }},
      {"vehicle service records", &vozid_ad::table,
       [](Table& t, Int) {
         Row r = t.append();
         t.set(r, vozid_ad::v_id, Int{77});
         t.set(r, vozid_ad::status, Int{2});
         t.set(r, vozid_ad::dt_int, Int{24});
       },
       [](const cuszakazka& o) { return o.s.order.vehicle.v_intro_mm == 24; }},
      {"equipment catalogue", &equipment_catalogue::table,
       [this](Table& t, Int) {
         // The grid is opened empty, so the text can only come from the catalogue row. It stays
         // open for the second load, where just the catalogue is missing.
         catalogue_item(t);
         beside(cvybava::table);
       },
       [](const cuszakazka& o) { return o.s.order.header.zak_adopln[0].text == "Rezerva"; }},
      {"equipment grid", &cvybava::table, [this](Table&, Int) { beside(equipment_catalogue::table, catalogue_item); },
       [](const cuszakazka& o) { return o.s.order.header.zak_adopln[0].text == "Rezerva"; }},
      {"chosen equipment", &adoplnky::table,
       [this](Table& t, Int) {
         // Both equipment tables stay open when the loop closes this one, so the second load still
         // has the item but must leave it unticked.
         beside(equipment_catalogue::table, catalogue_item);
         beside(cvybava::table);
         Row r = t.append();
         t.set(r, adoplnky::czak, Text("ZA000001"));
         t.set(r, adoplnky::d[0], Int{1});
       },
       [](const cuszakazka& o) { return o.s.order.header.zak_adopln[0].ticked == 1; }},
      {"tyre storage vehicles", &pn_vozidlo::table,
       [this](Table& t, Int) {
         stored_vehicle(t);
         beside(pn_sklad::table, stored_tyres);
       },
       [](const cuszakazka& o) { return o.s.order.work.iPneSeUs_uskladneno == 1; }},
      {"tyre storage places", &pn_sklad::table,
       [this](Table& t, Int) {
         stored_tyres(t);
         beside(pn_vozidlo::table, stored_vehicle);
       },
       [](const cuszakazka& o) { return o.s.order.work.iPneSeUs_uskladneno == 1; }},
      {"the order's groups", &askupiny::table,
       [this](Table& t, Int) {
         beside(cSkupinyZakazek::table, [](Table& groups) {
           Row g = groups.append();
           groups.set(g, cSkupinyZakazek::kat_kod, Int{12});
           groups.set(g, cSkupinyZakazek::znac_id, Int{999999});
         });
         Row r = t.append();
         t.set(r, askupiny::czak, Text("ZA000001"));
         t.set(r, askupiny::kat_kod, Int{12});
       },
       [this](const cuszakazka&) {
         // The result is in the groups cursor and not in the order, so the argument is ignored and
         // the first group decides. The cursor stays open between the loads; the second load must
         // therefore take back the mark the first one set.
         for (const Row& group : shop.session.table(cSkupinyZakazek::table.name).all())
           return group[cSkupinyZakazek::zaradit];
         return false;
       }},
      // Brand switches, set here so that the cases above load without them.
      {"fleet orders", &fleet::table,
       [this](Table& t, Int) {
         // Constructing the order reads the counted entries of this list into its brand switches,
         // so they must be set before that; the loop runs fill first.
         shop.host.tc.aZnacPodpory = {"400"};
         shop.host.tc.iZnacPodpory = 1;
         Row r = t.append();
         t.set(r, fleet::czak, Text("ZA000001"));
         t.set(r, fleet::fleetcislo, Text("FL123"));
       },
       [](const cuszakazka& o) { return text::trim(o.s.order.header.zak_fleet) == "FL123"; }},
      {"brand service records", &vsv_fiatbrand::table,
       [this](Table& t, Int) {
         shop.host.tc.znacPodp = [](int, const std::vector<int>&) { return 1; };
         Row r = t.append();
         t.set(r, vsv_fiatbrand::czak, Text("ZA000001"));
       },
       [](const cuszakazka& o) { return o.s.order.oVSV_fiatbrand.has_value(); }},
      // Who closed an invoiced order: the user's name, or the id alone without the users.
      {"users", &CUZIV::table,
       [this](Table& t, Int) {
         Row r = t.append();
         t.set(r, CUZIV::uzi_id, Int{7});
         t.set(r, CUZIV::uzi_jmeno, Text("Jana Nováková"));
         // Changes the shared order itself, so every case placed after this one would load an
         // invoiced order. User 7 links it to the name above; with the users closed, the name must
         // not appear.
         Row closed = *shop.aozak->first(aozak::CZAK, Text("ZA000001"));
         shop.aozak->set(closed, aozak::adatfa, Date::ymd(2024, 3, 14));
         shop.aozak->set(closed, aozak::uzi_id_uza, Int{7});
         shop.aozak->commit();
       },
       [](const cuszakazka& o) { return o.s.order.header.zak_uzavrel == "Jana Nováková"; }},
  };
  const auto folder = this->folder();
  for (const OptionalTable& c : cases) {
    // Names the case in a failure message. The checks are EXPECTs, so one failing case does not
    // stop the rest.
    SCOPED_TRACE(c.what);
    // A table left open by an earlier case is reused with its rows, as pn_sklad is after the tyre
    // storage vehicles case; fill then adds to them.
    Table& table = shop.session.is_open(c.def->name)     ? shop.session.table(c.def->name)
                   : c.def->home.root != TableRoot::none ? shop.session.create(folder / c.def->name, *c.def)
                                                         : shop.session.create_cursor(c.def->name, *c.def);
    c.fill(table, order_id);
    cuszakazka order(shop.host.context);
    load(order);
    EXPECT_TRUE(c.taken(order));
    // The reference taken above must not be used past this point.
    shop.session.close(c.def->name);
    load(order);
    EXPECT_FALSE(c.taken(order));
    // Checked after both loads, so neither the tables opened by the case nor the closing may leave
    // another alias selected.
    EXPECT_EQ(shop.session.selected_alias(), "aozak");
  }
}

}  // namespace
}  // namespace dilna::testing
