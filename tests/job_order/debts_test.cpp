// The payer's debts over the company's branches: a branch that answers while the company's
// own accounting cannot, and a branch asked while the own invoice headers are open.
#include <gtest/gtest.h>

#include "application/app.h"
#include "job_order/cuszakazka.h"
#include "schema/invoices.h"
#include "schema/settings.h"
#include "support/order_builder.h"

namespace dilna::testing {
namespace {

// One overdue invoice of 1000 + 210 lies in the branch. The test takes the payer's total through
// three states: own accounting unreadable, own accounting empty, and own invoices of 484 open in
// the caller's session.
TEST(BranchDebts, AFailedOwnQueryKeepsItsMarkerWhateverTheBranchesOwe) {
  OrderWorkshop shop;
  const auto branch = shop.host.folder.path() / "inst/branch";
  Table& invoices = shop.session.create(branch / "nuvelw/nuvel/fi_hlav", fi_hlav::table);
  Row invoice = invoices.append();
  invoices.set(invoice, fi_hlav::subsystem, Text("VYF"));
  invoices.set(invoice, fi_hlav::typ_fak, Text("F"));
  invoices.set(invoice, fi_hlav::dat_splat, Date::ymd(2024, 2, 1));
  invoices.set(invoice, fi_hlav::cast_cel, Decimal(1000));
  invoices.set(invoice, fi_hlav::cast_dane, Decimal(210));
  invoices.set(invoice, fi_hlav::sparovano, Text("N"));
  invoices.set(invoice, fi_hlav::ico_organ, Text("12345678"));
  invoices.commit();
  // Closing frees the name fi_hlav, so the query has to reach the branch's table through its
  // folder.
  shop.session.close("fi_hlav");
  app application(shop.host.context);
  Record settings;
  settings.set(zakazky::z_flags, Int{1} << 21);  // ask the other branches too
  application.oObecneNastaveni = settings;
  shop.host.context.goApp = &application;
  shop.host.tc.oWorksy = {{branch.string() + "/", 0}};

  cuszakazka order(shop.host.context);
  // The folders are kept for comparison, because asking a branch must not leave oZal directed at
  // the branch's data.
  const AccountingFolders own = order.oZal->folders;
  order.s.order.payer.ico = "12345678";
  order.zjisti_neuhrazene_pohledavky();
  // The marker must survive unchanged: with 1210 added it would read -999998789 and no longer be
  // recognised as a failure.
  EXPECT_EQ(order.s.order.orderer.posplat, Decimal(-999999999));  // not the marker plus 1210
  EXPECT_EQ(order.oZal->folders.OgCesta_data, own.OgCesta_data);

  // With the company's own accounting answering, the branch's debt is added.
  const auto own_path = shop.host.folder.path() / "inst/own/nuvelw/nuvel/fi_hlav";
  // An empty table is enough here. A query that finds no rows counts as 0 and not as a failure, so
  // the total is 0 + 1210.
  shop.session.create(own_path, fi_hlav::table);
  shop.session.close("fi_hlav");
  shop.host.tc.cfn_tcdata = (shop.host.folder.path() / "inst/own").string() + "/";
  cuszakazka answering(shop.host.context);
  answering.s.order.payer.ico = "12345678";
  answering.zjisti_neuhrazene_pohledavky();
  EXPECT_EQ(answering.s.order.orderer.posplat, Decimal(1210));

  // The company's own invoice headers open in the caller's session are not the branch's.
  Table& own_invoices = shop.session.open(own_path, {.alias = "fi_hlav"});
  Row own_invoice = own_invoices.append();
  own_invoices.set(own_invoice, fi_hlav::subsystem, Text("VYF"));
  own_invoices.set(own_invoice, fi_hlav::typ_fak, Text("F"));
  own_invoices.set(own_invoice, fi_hlav::dat_splat, Date::ymd(2024, 2, 1));
  own_invoices.set(own_invoice, fi_hlav::sparovano, Text("N"));
  own_invoices.set(own_invoice, fi_hlav::ico_organ, Text("12345678"));
  own_invoices.set(own_invoice, fi_hlav::cast_cel, Decimal(400));
  own_invoices.set(own_invoice, fi_hlav::cast_dane, Decimal(84));
  own_invoices.commit();
  answering.zjisti_neuhrazene_pohledavky();
  EXPECT_EQ(answering.s.order.orderer.posplat, Decimal(484 + 1210));
  // The caller's table has to stay open after the query has used the same name for the branch.
  EXPECT_TRUE(shop.session.is_open("fi_hlav"));
  // The application is a local declared after shop and is destroyed before it, so the context must
  // let go of the pointer first.
  shop.host.context.goApp = nullptr;
}

// Each works holds one overdue invoice of the payer, known by number and by id, of its own
// amount: the company's own 1, the head office 10, two branches 100 and 1000.
class BranchSelection : public ::testing::Test {
 protected:
  // The amounts are different powers of ten, so each digit of a total tells whether a works was
  // asked and how often.
  BranchSelection() {
    own = works("own", 1);
    shop.host.tc.cfn_tcdata = own;
    shop.host.tc.cfn_dataroot = own;
    // The list names the company's own folder too. It must be left out there, or its invoice would
    // count twice and the total end in 2. The 1 beside the first entry marks the head office.
    shop.host.tc.oWorksy = {{works("central", 10), 1}, {own, 0}, {works("north", 100), 0}, {works("south", 1000), 0}};
    settings.set(zakazky::z_flags, Int{1} << 21);
    application.oObecneNastaveni = settings;
    shop.host.context.goApp = &application;
  }
  // This runs before the members are destroyed, so the context never holds a pointer to a dead
  // application.
  ~BranchSelection() override { shop.host.context.goApp = nullptr; }
  // Closing the table at the end lets the next call create another under the same name. The
  // returned root ends in a slash, the form the settings use for folders.
  std::string works(const std::string& name, int amount) {
    const auto root = shop.host.folder.path() / "inst" / name;
    Table& invoices = shop.session.create(root / "nuvelw/nuvel/fi_hlav", fi_hlav::table);
    Row invoice = invoices.append();
    invoices.set(invoice, fi_hlav::subsystem, Text("VYF"));
    invoices.set(invoice, fi_hlav::typ_fak, Text("F"));
    invoices.set(invoice, fi_hlav::dat_splat, Date::ymd(2024, 2, 1));
    invoices.set(invoice, fi_hlav::cast_cel, Decimal(amount));
    invoices.set(invoice, fi_hlav::sparovano, Text("N"));
    invoices.set(invoice, fi_hlav::ico_organ, Text("12345678"));
    invoices.set(invoice, fi_hlav::id_organ, Int{55});
    invoices.commit();
    shop.session.close("fi_hlav");
    return root.string() + "/";
  }
  // The order of these members matters: application is built from shop's context, so shop has to
  // come first.
  OrderWorkshop shop;
  app application{shop.host.context};
  Record settings;
  std::string own;
};

TEST_F(BranchSelection, TheBranchesAskedAreTheOtherWorksButTheHeadOffice) {
  struct Case {
    const char* what;
    Text ico;
    Int payer, orderer;
    bool by_id_too;
    int expected;
  };
  // A number of eight characters after trimming is matched as such; other lengths fall back to the
  // id, the payer's first and the orderer's when the payer's is 0. The total 1101 is 1 + 100 +
  // 1000, without the head office's 10.
  const Case cases[] = {
      {"a registration number with trailing blanks", "12345678  ", 0, 0, false, 1101},
      {"seven characters: by the payer's id, branches not asked", "1234567", 55, 0, false, 1},
      {"nine characters: by the orderer's id without a payer", "123456789", 0, 55, false, 1},
      {"by id, the branches asked too", "", 55, 0, true, 1101},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Bit 21 is on in every case and covers branches asked by registration number. Asking them by
    // id needs bit 22 as well, which is why id 55 gives 1 in the second case and 1101 in the last.
    settings.set(zakazky::z_flags, (Int{1} << 21) | (c.by_id_too ? Int{1} << 22 : 0));
    application.oObecneNastaveni = settings;
    cuszakazka order(shop.host.context);
    order.s.order.payer.ico = c.ico;
    order.s.prepared.f_id = c.payer;
    order.s.prepared.z_id = c.orderer;
    order.zjisti_neuhrazene_pohledavky();
    EXPECT_EQ(order.s.order.orderer.posplat, Decimal(c.expected));
  }
}

}  // namespace
}  // namespace dilna::testing
