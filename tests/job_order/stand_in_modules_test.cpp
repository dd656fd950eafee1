// Loading through the stand-in host's table-backed vehicle register, and the bank account
// taken from the session's account cursor.
#include <gtest/gtest.h>

#include "devhost/workshop_modules.h"
#include "job_order/cuszakazka.h"
#include "schema/order_extras.h"
#include "schema/vehicles.h"
#include "support/order_builder.h"

namespace dilna::testing {
namespace {

// Runs the load through stored tables: the order names vehicle 77, the register finds the card by
// that id, and the service record with the same id supplies the oil mileage.
TEST(StandInModules, TheVehicleCardComesFromTheRegisterWithItsServiceRecords) {
  OrderWorkshop shop;
  shop.variant("Z", "A", "Servis");
  const auto vehicles = shop.host.folder.path() / "inst/data/vozidla";
  Table& cards = shop.session.create(vehicles / "vozid_ev", vozid_ev::table);
  Row card = cards.append();
  cards.set(card, vozid_ev::v_id, Int{77});
  cards.set(card, vozid_ev::v_spz, Text("2S1 2345"));
  cards.set(card, vozid_ev::v_model, Text("Octavia"));
  cards.set(card, vozid_ev::v_pos_km, Int{52000});
  Table& records = shop.session.create(vehicles / "vozid_ad", vozid_ad::table);
  Row oil = records.append();
  records.set(oil, vozid_ad::v_id, Int{77});
  records.set(oil, vozid_ad::status, service_kind::oil);
  records.set(oil, vozid_ad::km_last, Int{45000});
  // The trailing underscore is needed because register is a reserved word in C++.
  devhost::RegisterVehicles register_(shop.session);
  shop.host.context.modules.vehicle = &register_;
  shop.order("ZA000001").set(aozak::v_id, Int{77}).store();
  cuszakazka order(shop.host.context);
  order.vyprazdneni(1);
  order.naplneni(1, "ZA000001");
  EXPECT_EQ(order.s.order.vehicle.v_model, "Octavia");
  EXPECT_EQ(order.s.order.vehicle.v_pos_km, 52000);
  EXPECT_EQ(order.s.vehicle_kept.v_km_ol, 45000);  // the card carries its records, the oil one too
  // A vehicle without a row yields an empty optional, not a blank card.
  EXPECT_FALSE(register_.call_frm(78).has_value());
}

// Account 5 exists twice with different contents, in the open cursor and on the company card. The
// text expected below therefore shows which source was used: the card would have given 999, 0100
// and Karta.
TEST(StandInModules, TheBankAccountComesFromTheAccountCursorWhenOneIsOpen) {
  OrderWorkshop shop;
  shop.variant("Z", "A", "Servis");
  Table& accounts = shop.session.create_cursor(sysfuc_d::cursor.name, sysfuc_d::cursor);
  Row a = accounts.append();
  accounts.set(a, sysfuc_d::fu_id, Int{5});
  accounts.set(a, sysfuc_d::fu_cislo, Text("2000145399"));
  accounts.set(a, sysfuc_d::fu_bkod, Text("2010"));
  accounts.set(a, sysfuc_d::fu_nazev, Text("Fio"));
  shop.host.tc.oFirma.accounts = {CardBankAccount{.id = 5, .cislo = "999", .bkod = "0100", .nazev = "Karta"}};
  // fu_id is the sole link from the order to the account; the number, bank code and name are
  // looked up through it.
  shop.order("ZA000001").set(aozak::fu_id, Int{5}).store();
  cuszakazka order(shop.host.context);
  order.vyprazdneni(1);
  order.naplneni(1, "ZA000001");
  // The number and bank code are joined by a slash, and two spaces separate them from the bank's
  // name.
  EXPECT_EQ(order.s.order.header.zak_ucet, "2000145399/2010  Fio");  // no prefix, no hyphen
  EXPECT_TRUE(shop.session.is_open("CUCTY"));                        // made for the host all the same
}

}  // namespace
}  // namespace dilna::testing
