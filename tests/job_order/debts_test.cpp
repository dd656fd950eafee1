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
  shop.session.close("fi_hlav");
  app application(shop.host.context);
  Record settings;
  settings.set(zakazky::z_flags, Int{1} << 21);  // ask the other branches too
  application.oObecneNastaveni = settings;
  shop.host.context.goApp = &application;
  shop.host.tc.oWorksy = {{branch.string() + "/", 0}};

  cuszakazka order(shop.host.context);
  const AccountingFolders own = order.oZal->folders;
  order.s.order.payer.ico = "12345678";
  order.zjisti_neuhrazene_pohledavky();
  EXPECT_EQ(order.s.order.orderer.posplat, Decimal(-999999999));  // not the marker plus 1210
  EXPECT_EQ(order.oZal->folders.OgCesta_data, own.OgCesta_data);

  // With the company's own accounting answering, the branch's debt is added.
  const auto own_path = shop.host.folder.path() / "inst/own/nuvelw/nuvel/fi_hlav";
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
  EXPECT_TRUE(shop.session.is_open("fi_hlav"));
  shop.host.context.goApp = nullptr;
}

}  // namespace
}  // namespace dilna::testing
