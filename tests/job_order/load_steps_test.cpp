// The load's extra tables: fleet and brand rows, marks and notes, first date and time, cost
// centre, bank account, tax status of a company without VAT and the brand-7 model checks.
#include <gtest/gtest.h>

#include "application/app.h"
#include "application/app_serw.h"
#include "job_order/cuszakazka.h"
#include "schema/fleet.h"
#include "schema/order_extras.h"
#include "support/order_builder.h"

namespace dilna::testing {
namespace {

// Two orders on one variant: ZA000001 has a vehicle and a cost centre, ZA000002 has just a VAT
// rate. Loading the second after the first into one object shows which members are really reset.
class LoadSteps : public ::testing::Test {
 protected:
  LoadSteps() {
    shop.variant("Z", "A", "Servis");
    VehicleCard v;
    v.v_id = 77;
    // The model code that the brand-7 lists are searched by; the tests below store their list rows
    // under the same 5E3.
    v.v_proved = "5E3";
    shop.vehicles.cards[77] = v;
    shop.order("ZA000001")
        .set(aozak::v_id, Int{77})
        .set(aozak::stredisko, "D1")
        .set(aozak::asazdph1, Decimal(21))
        .store();
    shop.order("ZA000002").set(aozak::asazdph1, Decimal(21)).store();
    // Selects the account by its id, not its place: id 3 is the second entry of the list, and the
    // first has another number.
    shop.host.tc.oFirma.f_hucid = 3;
    shop.host.tc.oFirma.accounts = {CardBankAccount{.id = 2, .cislo = "1"},
                                    CardBankAccount{.id = 3,
                                                    .predc = "19",
                                                    .cislo = "123456789",
                                                    .bkod = "0100",
                                                    .nazev = "KB Kolín",
                                                    .swift = "KOMBCZPP",
                                                    .iban = "CZ6501000000191234567890"}};
  }
  // The installation's folder of the order tables.
  std::filesystem::path root() const { return shop.host.folder.path() / "inst/data/servis/zakazky"; }
  Table& table(const TableDef& def) { return shop.session.create(root() / def.name, def); }
  // Appends one record. The first field is passed on its own, and further ones as pairs of field
  // and value, set from left to right because a braced list is evaluated in that order.
  template <class T>
  void row(Table& t, const Field<T>& field, const T& value, auto&&... more) {
    Row r = t.append();
    t.set(r, field, value);
    (void)std::initializer_list<int>{(set_more(t, r, more), 0)...};
  }
  // The pair's type is left open because each field may hold another value type, such as text, a
  // date or a number.
  template <class F>
  static void set_more(Table& t, Row& r, const F& pair) {
    t.set(r, pair.first, pair.second);
  }
  OrderWorkshop shop;
};

TEST_F(LoadSteps, ExtraTablesFillTheirMembersAndTheNextOrderForgetsThem) {
  // The brands are text and their count is a separate member, so the two must be changed together.
  shop.host.tc.aZnacPodpory = {"400", "7"};
  shop.host.tc.iZnacPodpory = 2;
  row(table(fleet::table), fleet::czak, Text("ZA000001"), std::pair{fleet::fleetcislo, Text("FL-778")});
  row(table(zak_pozn::table), zak_pozn::czak, Text("ZA000001"), std::pair{zak_pozn::pozn, Text("Brzdové destičky")});
  row(table(order_mark::qx_zak), order_mark::czak, Text("ZA000001"));
  row(table(order_mark::ext_zak), order_mark::czak, Text("ZA000001"));
  row(table(kampanr::table), kampanr::czak, Text("ZA000001"), std::pair{kampanr::ma_zajem, Int{1}});
  row(table(zak_007::table), zak_007::czak, Text("ZA000001"), std::pair{zak_007::kod_opravy, Text("R-12")});
  // One stored moment fills two header members: 7 * 3600 + 45 * 60 + 10 is 27910 seconds after
  // midnight, and the time member shows it as 07:45, without the 10 seconds.
  row(table(zak_hodnoty::table), zak_hodnoty::czak, Text("ZA000001"),
      std::pair{zak_hodnoty::adatuk, Date::ymd(2024, 3, 20)},
      std::pair{zak_hodnoty::adattimprv, DateTime(Date::ymd(2024, 3, 1), 7 * 3600 + 45 * 60 + 10)});
  // Cost centres come from a session cursor, not from a table in the order folder. The order's D1
  // has to match a row here for the name to be found.
  Table& centres = shop.session.create_cursor(cur_str::table.name, cur_str::table);
  row(centres, cur_str::stredisko, Text("D1"), std::pair{cur_str::nazev_po, Text("Dílna")});

  cuszakazka order(shop.host.context);
  order.vyprazdneni(1);
  order.naplneni(1, "ZA000001");
  const OrderHeader& h = order.s.order.header;
  EXPECT_EQ(h.zak_fleet, "FL-778");
  ASSERT_TRUE(order.s.order.oFleet_400.has_value());
  EXPECT_EQ(order.s.oVzk[vzk::vzk_r_zau], "_reka400fleetcze");
  EXPECT_EQ(order.s.order.work.cVymeneneDily, "Brzdové destičky");
  EXPECT_TRUE(h.zak_uplatnen_qx);
  EXPECT_EQ(h.zak_ext, 1);
  EXPECT_EQ(order.s.order.work.iNaslednaPece, 1);
  EXPECT_EQ(h.zak_datukspec, Date::ymd(2024, 3, 20));
  EXPECT_EQ(h.zak_adatprv, Date::ymd(2024, 3, 1));
  EXPECT_EQ(h.zak_atimprv, "07:45");
  EXPECT_EQ(h.zak_strednazev, "Dílna");
  // The order names no account, so f_hucid decides. The text is prefix, dash, number, slash, bank
  // code, two blanks and the name.
  EXPECT_EQ(h.zak_ucet, "19-123456789/0100  KB Kolín");  // the company's main account
  EXPECT_EQ(h.zak_swift, "KOMBCZPP");
  ASSERT_TRUE(order.s.oZak_007.has_value());
  EXPECT_EQ((*order.s.oZak_007)[zak_007::kod_opravy], "R-12");
  // Brand 7: the vehicle has a model code, and the model lists cannot be opened here.
  EXPECT_EQ(order.s.order.work.iExistSI007, -2);
  EXPECT_EQ(order.s.order.work.iExistUdrun007, -2);

  // ZA000002 has no row in any of the tables above, so whatever its load does not find must come
  // out as the cleared value.
  order.vyprazdneni(1);
  order.naplneni(1, "ZA000002");
  const OrderHeader& b = order.s.order.header;
  // An empty fleet number is 20 blanks, not an empty text, so comparing it with "" would fail.
  EXPECT_EQ(b.zak_fleet, blanks(20));
  EXPECT_FALSE(order.s.order.oFleet_400.has_value());
  EXPECT_EQ(order.s.oVzk[vzk::vzk_r_zau], "");  // the variant record is read anew
  EXPECT_EQ(order.s.order.work.cVymeneneDily, "");
  EXPECT_FALSE(b.zak_uplatnen_qx);
  EXPECT_EQ(b.zak_ext, 0);
  // With no stored moment the time is still a formatted zero, while the special date below is
  // truly empty.
  EXPECT_EQ(b.zak_atimprv, "00:00");
  EXPECT_TRUE(b.zak_datukspec.empty());
  EXPECT_EQ((*order.s.oZak_007)[zak_007::kod_opravy], "");  // the brand record is blank again
  EXPECT_EQ(order.s.order.work.iExistSI007, -1);            // no vehicle, no model code
}

TEST_F(LoadSteps, Brand7ModelListsAreCheckedByModelAndCountry) {
  shop.host.tc.aZnacPodpory = {"7"};
  shop.host.tc.iZnacPodpory = 1;
  Table& si = shop.session.create(root() / "data/007/free/si", si_007::table);
  // This list has no country set, and a row for the model is enough for the answer 2.
  row(si, si_007::model_kod, Text("5E3"));
  Table& maintenance = shop.session.create(root() / "data/007/free/udruny", udruny::table);
  row(maintenance, udruny::model_kod, Text("5E3"), std::pair{udruny::zeme, Text("SK")});
  cuszakazka order(shop.host.context);
  order.vyprazdneni(1);
  order.naplneni(1, "ZA000001");
  EXPECT_EQ(order.s.order.work.iExistSI007, 2);
  EXPECT_EQ(order.s.order.work.iExistUdrun007, 1);  // listed for Slovakia only
  // The list row stays as it is and only the company's country changes, which turns the answer
  // from 1, model listed for another country, into 2.
  shop.host.tc.iNarodSpec = national_variant::slovak;
  // The answers are members written by the load, so the new country shows only after clearing and
  // loading again.
  order.vyprazdneni(1);
  order.naplneni(1, "ZA000001");
  EXPECT_EQ(order.s.order.work.iExistUdrun007, 2);
}

TEST_F(LoadSteps, ACompanyThatIsNoVatPayerBillsWithoutVat) {
  shop.host.tc.oFirma.f_platdph = 0;
  cuszakazka order(shop.host.context);
  order.vyprazdneni(1);
  order.naplneni(1, "ZA000001");
  EXPECT_EQ(order.s.order.header.zak_danova, 0);
  // The order row stores 21 for class 1, yet the rate answered is zero: the company's status
  // outweighs the stored rate.
  EXPECT_EQ(order.urci_sazbu_dph(1), Decimal());
  // The object is not made anew, so the status has to be picked up after construction.
  shop.host.tc.oFirma.f_platdph = 1;
  order.vyprazdneni(1);
  order.naplneni(1, "ZA000001");
  EXPECT_EQ(order.urci_sazbu_dph(1), Decimal(21));
}

// The fleet batch puts a goApp without currencies in place after the object was made: the
// load must look at the goApp it finds, not at what construction saw.
TEST_F(LoadSteps, AnInvoicedOrderLoadsUnderTheFleetBatchsGoApp) {
  // The invoice date makes this a closed order, whose currency and rate are read from its own row.
  shop.order("ZA000003")
      .set(aozak::adatfa, Date::ymd(2024, 3, 10))
      .set(aozak::me_kod, "EUR")
      .set(aozak::me_kurz, Decimal(25))
      .store();
  app_serw full(shop.host.context);
  full.oMeny = Currencies{};
  // The company's own currency is what the order's is compared with: EUR against CZK makes the
  // bill foreign.
  full.oMeny->oVlastni.set("me_kod", Value(Text("CZK")));
  // Must precede the construction of the order, because the switch asserted below is already
  // settled by then.
  shop.host.context.goApp = &full;
  cuszakazka order(shop.host.context);
  ASSERT_TRUE(order.s.switches.lExistuje_goApp_omeny);
  order.vyprazdneni(1);
  order.naplneni(1, "ZA000003");
  EXPECT_TRUE(order.s.currency.me_cizi);
  EXPECT_EQ(order.s.currency.me_kurz, Decimal(25));

  app minimal(shop.host.context);
  shop.host.context.goApp = &minimal;
  // Clearing keeps the currency, so without this reset the EUR and the rate 25 of the first load
  // would remain and hide what the second one does.
  order.s.currency = BillCurrency{};
  order.vyprazdneni(1);
  order.naplneni(1, "ZA000003");
  EXPECT_FALSE(order.s.currency.me_cizi);  // no currencies to read: the members stay as they were
  EXPECT_EQ(order.s.currency.me_kurz, Decimal(1));
  EXPECT_FALSE(order.s.order.header.zak_uzavrel.empty());  // the rest of the invoiced order loads
  // Both application objects are locals of this test, so the context must let go of them before
  // they are destroyed.
  shop.host.context.goApp = nullptr;
}

}  // namespace
}  // namespace dilna::testing
