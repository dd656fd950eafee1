// The orderer's contact lists for the order form, the marketing marks and the customer
// register tables, on real tables.
#include <gtest/gtest.h>

#include "job_order/cuszakazka.h"
#include "schema/order_extras.h"
#include "support/order_builder.h"

namespace dilna::testing {
namespace {

// Each test loads one order whose customer card lists three contacts, the second of them being the
// order's own. The two cursors are created before any load, under their definitions' names, and
// naplneni fills them through the session; the pointers only let the tests read the result.
class CustomerLists : public ::testing::Test {
 protected:
  CustomerLists() {
    shop.variant("Z", "A", "Servis");
    CustomerCard card;
    card.z_id = 501;
    card.z_pf = 110;
    card.z_hkoid = 1;
    card.contacts = {CardContact{.zk_id = 1, .zk_prijmeni = "Malá", .aTelSpoj = {{10, "111"}, {30, "777 000 111"}}},
                     CardContact{.zk_id = 7, .zk_prijmeni = "Polák", .aTelSpoj = {{10, "321111222"}}},
                     CardContact{.zk_id = 9, .zk_prijmeni = "Velký", .aTelSpoj = {{40, "velky@polak.cz"}}}};
    shop.cards.cards[501] = card;
    // The order points to the card by z_id 501 and to contact 7 by k_id, which decides the row
    // that gets the mark.
    shop.order("ZA000001").set(aozak::z_id, Int{501}).set(aozak::k_id, Int{7}).store();
    contacts = &shop.session.create_cursor(ckontakty::table.name, ckontakty::table);
    connections = &shop.session.create_cursor(cspojeni::table.name, cspojeni::table);
  }
  OrderWorkshop shop;
  Table* contacts = nullptr;
  Table* connections = nullptr;
};

TEST_F(CustomerLists, TheOrdersContactIsMarkedAndItsPhonesShownThroughThePicture) {
  cuszakazka order(shop.host.context);
  // The picture groups nine digits by threes, so 321111222 is listed as 321 111 222. The short
  // number, the one already spaced and the mail address come out as the card has them.
  order.s.switches.cEZ_TS_MASK = "XXX XXX XXX";
  for (int load = 0; load < 2; ++load) {  // a second load lists them afresh
    // Without the emptying the second pass would add to the first; the expectations below allow
    // three contacts and four connections in all.
    order.vyprazdneni(1);
    order.naplneni(1, "ZA000001");
  }
  std::vector<std::pair<Int, Int>> marks;
  for (const Row& r : contacts->all()) marks.emplace_back(r[ckontakty::zk_id], r[ckontakty::z_id]);
  // In this list z_id is a mark and not the customer's number 501: -1 on the order's contact, 0 on
  // the others.
  EXPECT_EQ(marks, (std::vector<std::pair<Int, Int>>{{1, 0}, {7, -1}, {9, 0}}));
  // The cursor is left standing on the order's contact, though contact 9 is listed after it.
  EXPECT_EQ(contacts->current()[ckontakty::zk_id], 7);
  std::vector<Text> shown;
  for (const Row& r : connections->all()) shown.push_back(r[cspojeni::zs_spoj]);
  EXPECT_EQ(shown, (std::vector<Text>{"111", "777 000 111", "321 111 222", "velky@polak.cz"}));
  // The order's members keep the text as the card has it; the order's contact replaced what
  // an earlier contact gave, and a later one gives nothing.
  const PartyConnections& c = order.s.order.orderer.connections;
  // Contact 7 has a single number, so the other two members are thirty blanks: neither contact 1's
  // second number nor contact 9's address may remain in them.
  EXPECT_EQ(c.telefon, "321111222");
  EXPECT_EQ(c.mobil, blanks(30));
  EXPECT_EQ(c.email, blanks(30));
}

// The contacts' rows take every member of the card that the host's cursor has a field for; a
// cursor with fewer fields gets those.
TEST_F(CustomerLists, TheContactRowsTakeTheCardsMembersByTheCursorsFields) {
  // Index 1 is contact 7, the order's own, so its row can be found below by the mark -1.
  shop.cards.cards[501].contacts[1].zk_jmeno2 = "Karel";
  shop.cards.cards[501].contacts[1].zk_datnar = Date::ymd(1970, 5, 1);
  cuszakazka order(shop.host.context);
  order.vyprazdneni(1);
  order.naplneni(1, "ZA000001");
  const Row full = *contacts->first(ckontakty::Z_ID, Int{-1});
  EXPECT_EQ(full[ckontakty::zk_jmeno2], "Karel");
  EXPECT_EQ(full[ckontakty::zk_datnar], Date::ymd(1970, 5, 1));

  // The narrow definition keeps z_id and its tag, which carry the mark, and leaves out the two
  // members checked above.
  static constexpr FieldInfo few[] = {ckontakty::z_id, ckontakty::zk_id, ckontakty::zk_prijmeni};
  static constexpr Tag tags[] = {ckontakty::Z_ID};
  static constexpr TableDef narrow{"ckontakty", few, tags};
  // The wide cursor has to go first because the narrow one takes the same name. From here on the
  // test reads through listed, no longer through contacts.
  shop.session.close(ckontakty::table.name);
  Table& listed = shop.session.create_cursor(ckontakty::table.name, narrow);
  // The same object loads again, so a field layout remembered from the first load would not fit
  // this cursor.
  order.vyprazdneni(1);
  order.naplneni(1, "ZA000001");
  std::vector<Text> names;
  for (const Row& r : listed.all()) names.push_back(r[ckontakty::zk_prijmeni]);
  EXPECT_EQ(names, (std::vector<Text>{"Malá", "Polák", "Velký"}));
}

// The row is tied to the customer by id_hoxa, which has to equal the order's z_id 501.
TEST_F(CustomerLists, MarketingMarksComeFromTheCustomersRow) {
  Table& market =
      shop.session.create(shop.host.folder.path() / "inst/data/zakaznik/zakaznik_market", zakaznik_market::table);
  Row r = market.append();
  market.set(r, zakaznik_market::id_hoxa, Int{501});
  market.set(r, zakaznik_market::h_text, Text("Stálý zákazník"));
  market.set(r, zakaznik_market::h_vrpost, true);
  cuszakazka order(shop.host.context);
  order.vyprazdneni(1);
  order.naplneni(1, "ZA000001");
  EXPECT_TRUE(order.s.order.orderer.MaPoznVMarketu);
  EXPECT_TRUE(order.s.order.orderer.PostaVraci);
  // Handing the row to customer 502 leaves 501 without one, so the next load must clear the mark
  // that the first load set.
  market.set(r, zakaznik_market::id_hoxa, Int{502});
  order.vyprazdneni(1);
  order.naplneni(1, "ZA000001");
  EXPECT_FALSE(order.s.order.orderer.MaPoznVMarketu);
}

TEST_F(CustomerLists, TheRegisterTablesOpenOnceAndClose) {
  const auto folder = shop.host.folder.path() / "inst/data";
  shop.host.tc.cfn_dataroot_1 = folder.string() + "/";
  const FieldInfo one_field[] = {zakaz_ev::z_id};
  // Each table is closed again after its creation, since a name still open would make the opening
  // below fail. One field is enough, as only opening and closing are tested.
  for (std::string_view name :
       {"zakaz_ev", "zakadr_d", "zakaz_id", "zakaz_ko", "zakaz_rr", "zakaz_rs", "zakaz_ts", "zakuct_d"}) {
    shop.session.create(folder / "zakaznik" / std::string(name), TableDef{name, one_field});
    shop.session.close(name);
  }
  cuszakazka order(shop.host.context);
  // The action word works in either case: lower case opens here and upper case closes below.
  EXPECT_TRUE(order.database_zakazniku("open"));
  EXPECT_TRUE(shop.session.is_open("zakuct_d"));
  EXPECT_FALSE(order.database_zakazniku("OPEN"));  // the first is open under its name already
  // Closing still succeeds after the refused opening. The first and the last name of the list are
  // then checked, so a loop that stopped early would show.
  EXPECT_TRUE(order.database_zakazniku("CLOSE"));
  EXPECT_FALSE(shop.session.is_open("zakaz_ev"));
  EXPECT_FALSE(shop.session.is_open("zakuct_d"));
}

}  // namespace
}  // namespace dilna::testing
