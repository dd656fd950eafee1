// Closing an order into its three documents: the bill run fills the item arrays of the invoice,
// the cash document and the internal document row by row at one common index, from the order's
// tables or from the finished bill, refuses to fill them from data it cannot trust, and hands
// over to the host's own action at the end.
#include <gtest/gtest.h>

#include "accounting/documents/interni_doklad.h"
#include "accounting/documents/pohledavka.h"
#include "accounting/documents/pokladna.h"
#include "application/app_serw.h"
#include "base/error.h"
#include "host/extra_action.h"
#include "job_order/cuszakazka.h"
#include "job_order/lines/row_triple.h"
#include "schema/cash.h"
#include "schema/invoices.h"
#include "schema/settings.h"
#include "schema/stock_orders.h"
#include "support/stock_workshop.h"

namespace dilna::testing {
namespace {

namespace a = aopozice;
namespace k = skarty;

Decimal dec(const char* text) { return Decimal::from_text(text); }

// The application object of a host that adds its own action after every bill.
class HookedApp final : public app_serw, public ExtraActionHook {
 public:
  explicit HookedApp(Context& context) : app_serw(context) {}
  struct Call {
    std::string action;
    ExtraActionHolder holder;
    int session = 0;
  };
  std::vector<Call> calls;
  Value zak_extra_akce(const std::string& action, const ExtraActionHolder& holder, int data_session_id) override {
    calls.push_back({action, holder, data_session_id});
    return Value(true);
  }
};

class OrderForm final : public HolderForm {};

class FailingSql final : public SqlSupport {
 public:
  int _is_sql(std::string_view, DataSession&) override { return failed; }
  int _select(const SqlRequest&, DataSession&) override { return failed; }
  std::string cErrorMessage() const override { return "no server"; }
};

// Order ZA000001, taxable at 21 %, paid by transfer and rounded to whole crowns:
//   labour A100, 1.5 h at 800 less 10 %                      1,080.00
//   material FILTR, 2 pieces at 90 (100 less 10 %)             180.00, purchase 60 a piece
//   a tax deposit ZV240001 of 500 + 105 VAT, already paid
// The VAT base is 1,260 less the deposit's 500 = 760, its VAT 159.60, together 919.60, which
// rounds to 920: a rounding of 0.40, of which 0.40 - round(0.40 / 1.21) = 0.07 is VAT.
class ClosingDocuments : public ::testing::Test {
 protected:
  ClosingDocuments() {
    shop.setting(zakazky::z_zaokrf, 3);
    shop.setting(zakazky::z_slevsum, 1);
    app.oObecneNastaveni = shop.app.oObecneNastaveni;
    app.oMeny = Currencies{};
    app.oMeny->oVlastni.set("me_kod", Value(Text("CZK")));
    shop.host.context.goApp = &app;
    shop.host.context.data_session_id = 7;
    deposit_tables();
    shop.taxable_order("ZA000001")
        .set(aozak::atypz, "P")
        .set(aozak::tzk_tzk, Int{1})
        .set(aozak::azaloha, Decimal(1))
        .set(aozak::aozak_id, Int{77})
        .store();
    shop.position("ZA000001", "A100")
        .set(a::id, Int{11})
        .set(a::btext1, "Výměna oleje")
        .set(a::bmj, "h")
        .set(a::bvyx, dec("1"))
        .set(a::bskut, dec("1.5"))
        .set(a::bskut1, dec("1.5"))
        .set(a::bcmech1, Int{7})
        .set(a::bhodc, dec("800"))
        .set(a::bscnc, dec("1200"))
        .set(a::bkcnc, dec("1080"))
        .set(a::bslevc, dec("10"))
        .store();
    shop.warehouse(1, "Hlavní sklad");
    shop.issue("ZA000001", 101, 1, "FILTR", "2", "90", "100", "10")
        .set(k::poloz_id, Int{501})
        .set(k::scena, dec("60"))
        .set(k::bmech, Int{7})
        .set(k::c_dokl, "VD-9")
        .store();
    Row card = shop.cards->append();
    shop.cards->set(card, sklad::poloz_id, Int{501});
    shop.cards->set(card, sklad::sjedno, "ks");
    store_tax_deposit();
  }
  ~ClosingDocuments() override { shop.host.context.goApp = nullptr; }

  void deposit_tables() {
    const auto company = shop.host.folder.path() / "inst/company";
    shop.host.tc.cfn_tcdata = company.string() + "/";
    const auto folder = company / "nuvelw/nuvel";
    for (const TableDef* def :
         {&fi_plat::table, &fi_polo::table, &afi_plat::table, &afi_polo::table, &fi_hlav::table, &fi_radky::table}) {
      shop.session.create(folder / std::string(def->name), *def);
      shop.session.close(def->name);
    }
    headers_path = folder / "fi_hlav";
    rows_path = folder / "fi_radky";
  }

  void store_tax_deposit() {
    Table& headers = shop.session.open(headers_path, {.alias = "h"});
    Table& rows = shop.session.open(rows_path, {.alias = "r"});
    Row h = headers.append();
    headers.set(h, fi_hlav::id_fak, Int{1});
    headers.set(h, fi_hlav::subsystem, Text("VYF"));
    headers.set(h, fi_hlav::typ_fak, Text("Z"));
    headers.set(h, fi_hlav::cis_fak, Text("ZV240001"));
    headers.set(h, fi_hlav::dat_pr_od, Date::ymd(2024, 3, 2));
    headers.set(h, fi_hlav::cast_cel, Decimal(500));
    headers.set(h, fi_hlav::cast_dane, Decimal(105));
    headers.set(h, fi_hlav::dan_udaj, Text("D"));
    Row r = rows.append();
    rows.set(r, fi_radky::id_fak, Int{1});
    rows.set(r, fi_radky::subsystem, Text("VYF"));
    rows.set(r, fi_radky::cis_fak, Text("ZV240001"));
    rows.set(r, fi_radky::kalkul_vz, Text("ZA000001"));
    rows.set(r, fi_radky::dph_proc, Decimal(21));
    headers.commit();
    rows.commit();
    shop.session.close("h");
    shop.session.close("r");
  }

  void close_order(cuszakazka& order, bool with_documents = true) {
    BillArguments arguments;
    arguments.tcCzak = "ZA000001";
    arguments.tiAkce = bill_action::closing;
    if (with_documents) {
      arguments.toVyfa = &invoice;
      arguments.toPOK = &cash;
      arguments.toInt = &internal;
    }
    order.rekapitu(arguments);
  }
  void close_order() {
    cuszakazka order(shop.host.context);
    close_order(order);
  }

  const std::vector<InvoiceLine>& invoice_rows() const { return invoice.state._polozky; }
  const std::vector<CashLine>& cash_rows() const { return cash.state._polozky; }
  const std::vector<InvoiceLine>& internal_rows() const { return internal.state._polozky; }

  StockWorkshop shop;
  HookedApp app{shop.host.context};
  std::filesystem::path headers_path, rows_path;
  pohledavka invoice{shop.host.context};
  pokladna cash{shop.host.context};
  interni_doklad internal{shop.host.context};
};

// The cells of a row triple that every row sets, worked out by hand.
struct ExpectedRow {
  LineKind kind;
  Text name;
  Decimal quantity, unit_price, vat_rate;
  Int kind_code;
  Int mechanic;
  Decimal purchase_price;
  Text cash_name;
  Decimal cash_amount;
  Int cash_kind_code;
  Decimal cash_purchase;
};

TEST_F(ClosingDocuments, AWholeOrderFillsTheThreeArraysRowByRow) {
  close_order();
  const std::vector<ExpectedRow> expected = {
      {LineKind::item,
       "A100 Výměna oleje ",
       dec("1.5"),
       dec("720"),
       dec("21"),
       1,
       7,
       {},
       "A100 Výměna oleje ",
       dec("1080"),
       1,
       {}},
      {LineKind::item, "FILTR Díl FILTR", dec("2"), dec("90"), dec("21"), 2, 7, dec("60"), "2 ks FILTR Díl FILTR",
       dec("180"), 2, dec("120")},
      {LineKind::deposit_application,
       "ZV240001",
       dec("1"),
       dec("-500"),
       dec("21"),
       0,
       1,
       {},
       "ZV240001",
       dec("-500"),
       99,
       {}},
      {LineKind::item,
       shop.host.texts.PS("1061293"),
       dec("1"),
       dec("0.33"),
       dec("21"),
       53,
       0,
       {},
       shop.host.texts.PS("1061293"),
       dec("0.33"),
       5,
       {}},
  };
  ASSERT_EQ(invoice_rows().size(), expected.size());
  ASSERT_EQ(cash_rows().size(), expected.size());
  ASSERT_EQ(internal_rows().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    const ExpectedRow& e = expected[i];
    const InvoiceLine& row = invoice_rows()[i];
    EXPECT_EQ(row.kind, e.kind);
    EXPECT_EQ(row.name, e.name);
    EXPECT_EQ(row.quantity, e.quantity);
    EXPECT_EQ(row.unit_price, e.unit_price);
    EXPECT_EQ(row.vat_rate, e.vat_rate);
    EXPECT_EQ(row.plant, "1");
    EXPECT_EQ(row.job_order, "ZA000001");
    EXPECT_EQ(row.kind_code, e.kind_code);
    EXPECT_EQ(row.mechanic, e.mechanic);
    EXPECT_EQ(row.purchase_price.value_or(Decimal()), e.purchase_price);
    const CashLine& c = cash_rows()[i];
    EXPECT_EQ(c.name, e.cash_name);
    EXPECT_EQ(c.amount, e.cash_amount);
    EXPECT_EQ(c.vat_rate, e.vat_rate);
    EXPECT_EQ(c.kind_code, e.cash_kind_code);
    EXPECT_EQ(c.purchase_total.value_or(Decimal()), e.cash_purchase);
    const InvoiceLine& in = internal_rows()[i];
    EXPECT_EQ(in.kind, e.kind);
    EXPECT_EQ(in.name, e.name);
    EXPECT_EQ(in.quantity, e.quantity);
    EXPECT_EQ(in.unit_price, e.unit_price);
    EXPECT_EQ(in.kind_code, e.kind_code);
  }
  // The cells that belong to one kind of row.
  EXPECT_EQ(invoice_rows()[0].id_skl_pol, Int{11});
  EXPECT_EQ(invoice_rows()[1].id_skl_pol, Int{101});
  EXPECT_EQ(invoice_rows()[1].warehouse, Int{1});
  EXPECT_EQ(invoice_rows()[1].issue_slip, "VD-9");
  EXPECT_EQ(invoice_rows()[1].sleva, dec("10"));
  EXPECT_EQ(cash_rows()[2].vat_amount, dec("-105"));
  EXPECT_EQ(invoice_rows()[2].unit, "VYF");
  // The bill the rows come from: 920 to pay, 0.40 of it rounding with 0.07 VAT.
  cuszakazka order(shop.host.context);
  close_order(order, false);
  EXPECT_EQ(order.s.order.totals.koncova_cena, dec("920"));
  EXPECT_EQ(order.s.order.totals.zaokrouhleni, dec("0.4"));
  EXPECT_EQ(order.s.rounding_vat.yDPH_ze_zaohrouhleni, dec("0.07"));
}

// A fee of 100 at the basic rate raises the VAT base to 860 and its VAT to 180.60: 1,040.60,
// which rounds to 1,041 with the same rounding of 0.40. Its row follows the deposit's.
TEST_F(ClosingDocuments, AFinancialItemFollowsTheDeposit) {
  const auto root = shop.host.folder.path() / "inst";
  Table& items = shop.session.create(root / "data/servis/zakazky/zak_finpol", zak_finpol::table);
  Table& kinds = shop.session.create(root / "data/servis/ciselnik/dfinpol", dfinpol::table);
  Row kind = kinds.append();
  kinds.set(kind, dfinpol::typ_pol, Int{3});
  kinds.set(kind, dfinpol::cislo_oper, Int{7});
  kinds.set(kind, dfinpol::popis, Text("Poplatek za likvidaci"));
  Row item = items.append();
  items.set(item, zak_finpol::aozak_id, Int{77});
  items.set(item, zak_finpol::aktivni, Int{1});
  items.set(item, zak_finpol::typ_pol, Int{3});
  items.set(item, zak_finpol::typdph, Int{0});
  items.set(item, zak_finpol::zaklad_dph, dec("100"));
  items.set(item, zak_finpol::sazba_dph, dec("21"));
  cuszakazka order(shop.host.context);
  close_order(order);
  EXPECT_EQ(order.s.order.totals.koncova_cena, dec("1041"));
  ASSERT_EQ(invoice_rows().size(), 5u);
  EXPECT_EQ(invoice_rows()[2].kind, LineKind::deposit_application);
  const InvoiceLine& fee = invoice_rows()[3];
  EXPECT_EQ(fee.kind, LineKind::item);
  EXPECT_EQ(fee.name, "Poplatek za likvidaci");
  EXPECT_EQ(fee.quantity, dec("1"));
  EXPECT_EQ(fee.unit_price, dec("100"));
  EXPECT_EQ(fee.vat_rate, dec("21"));  // no VAT type: the basic rate
  EXPECT_EQ(fee.kind_code, 7);
  EXPECT_EQ(fee.non_tax, false);
  EXPECT_FALSE(internal_rows()[3].non_tax.has_value());  // the internal row ends at the warehouse
  EXPECT_EQ(cash_rows()[3].amount, dec("100"));
  EXPECT_EQ(cash_rows()[3].kind_code, 7);
  EXPECT_EQ(invoice_rows()[4].kind_code, item_kind::rounding);
  EXPECT_EQ(invoice_rows()[4].unit_price, dec("0.33"));
}

TEST_F(ClosingDocuments, PostingFromTheBillTakesItsMergedAndGroupedLines) {
  shop.setting(zakazky::z_flags, Int{1} << bill_flag::post_from_bill);
  app.oObecneNastaveni = shop.app.oObecneNastaveni;
  // A second filter joins the first in one bill line: 3 pieces, 270.00, purchase value 180.
  shop.issue("ZA000001", 102, 1, "FILTR", "1", "90", "100", "10").set(k::scena, dec("60")).store();
  // A position billed by the norm, without reported units: single-unit form, 1 at 500.
  shop.position("ZA000001", "B200")
      .set(a::id, Int{12})
      .set(a::btext1, "Seřízení")
      .set(a::bmj, "h")
      .set(a::bvyx, dec("1"))
      .set(a::bnh, dec("1"))
      .set(a::bhodc, dec("500"))
      .set(a::bscnc, dec("500"))
      .set(a::bkcnc, dec("500"))
      .store();
  close_order();
  ASSERT_EQ(invoice_rows().size(), 5u);  // two labour lines, one material line, the deposit, the rounding
  const InvoiceLine& labour = invoice_rows()[0];
  EXPECT_EQ(labour.name, "A100 Výměna oleje");
  EXPECT_EQ(labour.quantity, dec("1.5"));
  EXPECT_EQ(labour.unit_price, dec("720"));
  EXPECT_EQ(labour.kind_code, 1);
  EXPECT_EQ(cash_rows()[0].amount, dec("1080"));
  const InvoiceLine& by_norm = invoice_rows()[1];
  EXPECT_EQ(by_norm.name, "B200 Seřízení");
  EXPECT_EQ(by_norm.quantity, dec("1"));
  EXPECT_EQ(by_norm.unit_price, dec("500"));
  EXPECT_EQ(by_norm.object->polozka_mnozstvi, Decimal());
  const InvoiceLine& material = invoice_rows()[2];
  EXPECT_EQ(material.name, "FILTR Díl FILTR");
  EXPECT_EQ(material.quantity, dec("3"));
  EXPECT_EQ(material.unit_price, dec("90"));
  EXPECT_EQ(material.purchase_price, dec("180"));
  EXPECT_EQ(material.price_flag, price_flag::purchase_price_is_total);
  EXPECT_EQ(material.kind_code, 2);
  EXPECT_EQ(cash_rows()[2].amount, dec("270"));
  EXPECT_EQ(cash_rows()[2].purchase_total, dec("180"));
  EXPECT_EQ(cash_rows()[2].object->polozka_mnozstvi, dec("3"));
  EXPECT_EQ(internal_rows()[2].name, material.name);
  EXPECT_EQ(invoice_rows()[3].kind, LineKind::deposit_application);
}

// The negative bill from the bill's lines: the per-unit labour row takes the sign in its
// quantity, the material row in its quantity and purchase value; under item-level VAT the cash
// material row carries its VAT, round(-180.00 x 21 %) = -37.80.
TEST_F(ClosingDocuments, ANegativeBillFromTheBillsLinesWithItemLevelVat) {
  shop.setting(zakazky::z_flags, Int{1} << bill_flag::post_from_bill);
  app.oObecneNastaveni = shop.app.oObecneNastaveni;
  class ItemLevelVat final : public HolderForm {
   public:
    std::optional<bool> lDph_polozkove() const override { return true; }
  } form;
  cuszakazka order(shop.host.context);
  order.holder = &form;
  close_order(order, false);  // the form's switch acts from the next run
  BillArguments arguments;
  arguments.tcCzak = "ZA000001";
  arguments.tiAkce = bill_action::negative;
  arguments.toVyfa = &invoice;
  arguments.toPOK = &cash;
  arguments.toInt = &internal;
  order.rekapitu(arguments);
  ASSERT_GE(invoice_rows().size(), 3u);
  EXPECT_EQ(invoice_rows()[0].quantity, dec("-1.5"));
  EXPECT_EQ(invoice_rows()[0].unit_price, dec("720"));
  EXPECT_EQ(cash_rows()[0].amount, dec("-1080"));
  EXPECT_FALSE(cash_rows()[0].vat_amount.has_value());
  EXPECT_EQ(invoice_rows()[1].quantity, dec("-2"));
  EXPECT_EQ(invoice_rows()[1].unit_price, dec("90"));
  EXPECT_EQ(invoice_rows()[1].purchase_price, dec("-120"));
  EXPECT_EQ(cash_rows()[1].amount, dec("-180"));
  EXPECT_EQ(cash_rows()[1].vat_amount, dec("-37.8"));
  EXPECT_EQ(cash_rows()[1].object->polozka_mnozstvi, dec("2"));
  // The deposit is deducted with the opposite sign in a negative bill: it adds.
  EXPECT_EQ(invoice_rows()[2].unit_price, dec("500"));
}

// An order of type 9 in euros at 25 CZK, basic rate 20 %, billed from the bill's lines with
// item-level VAT: 3 pieces at 4.17 have the gross unit price 5.00 (net 4.1667), the gross line
// 15.00, so the cash row holds 12.50 and VAT 2.50; the invoice row's currency columns are
// 12.50 / 25 x 1.20 = 0.60 EUR and VAT 2.50, the cash row's from its 12.50 likewise.
TEST_F(ClosingDocuments, ATypeNineForeignOrderFromTheBillsLines) {
  shop.setting(zakazky::z_flags, Int{1} << bill_flag::post_from_bill);
  app.oObecneNastaveni = shop.app.oObecneNastaveni;
  shop.taxable_order("ZA000003")
      .set(aozak::asazdph1, Decimal(20))
      .set(aozak::tzk_tzk, Int{9})
      .set(aozak::adatfa, Date::ymd(2024, 3, 10))
      .set(aozak::me_kod, "EUR")
      .set(aozak::me_kurz, Decimal(25))
      .set(aozak::me_jedn, Int{1})
      .store();
  shop.issue("ZA000003", 301, 1, "ZAROVKA", "3", "4.17", "4.17").store();
  class ItemLevelVat final : public HolderForm {
   public:
    std::optional<bool> lDph_polozkove() const override { return true; }
  } form;
  cuszakazka order(shop.host.context);
  order.holder = &form;
  BillArguments arguments;
  arguments.tcCzak = "ZA000003";
  order.rekapitu(arguments);
  arguments.tiAkce = bill_action::closing;
  arguments.toVyfa = &invoice;
  arguments.toPOK = &cash;
  arguments.toInt = &internal;
  order.rekapitu(arguments);
  ASSERT_GE(invoice_rows().size(), 1u);
  const InvoiceLine& row = invoice_rows()[0];
  EXPECT_EQ(row.quantity, dec("3"));
  EXPECT_EQ(row.vat_rate, dec("20"));
  EXPECT_EQ(row.quantity.value() * row.unit_price.value(), dec("12.5"));
  EXPECT_EQ(row.currency_amount, dec("0.6"));
  EXPECT_EQ(row.exchange_rate, dec("25"));
  EXPECT_EQ(row.vat_amount, dec("2.5"));
  EXPECT_EQ(cash_rows()[0].amount, dec("12.5"));
  EXPECT_EQ(cash_rows()[0].vat_amount, dec("2.5"));
  EXPECT_EQ(cash_rows()[0].currency_amount, dec("0.6"));
}

TEST_F(ClosingDocuments, ARunWithTwoDocumentsOrNoLinesWritesNoItemRowsButTheTextRow) {
  {
    cuszakazka order(shop.host.context);
    BillArguments arguments;
    arguments.tcCzak = "ZA000001";
    arguments.tiAkce = bill_action::closing;
    arguments.toVyfa = &invoice;
    arguments.toPOK = &cash;
    order.rekapitu(arguments);
    EXPECT_TRUE(invoice_rows().empty());
    EXPECT_TRUE(cash_rows().empty());
  }
  shop.taxable_order("ZA000002").store();
  cuszakazka order(shop.host.context);
  BillArguments arguments;
  arguments.tcCzak = "ZA000002";
  arguments.tiAkce = bill_action::closing;
  arguments.toVyfa = &invoice;
  arguments.toPOK = &cash;
  arguments.toInt = &internal;
  order.rekapitu(arguments);
  ASSERT_EQ(invoice_rows().size(), 1u);
  ASSERT_EQ(internal_rows().size(), 1u);
  EXPECT_EQ(invoice_rows()[0].kind, LineKind::text);
  EXPECT_EQ(invoice_rows()[0].name, "Žádná položka ");
  EXPECT_EQ(internal_rows()[0].name, "Žádná položka ");
  EXPECT_TRUE(cash_rows().empty());
}

TEST_F(ClosingDocuments, UntrustworthySourcesStopTheRunBeforeTheFirstRow) {
  FailingSql sql;
  struct Case {
    const char* what;
    std::function<void()> arrange, restore;
    int error;
  };
  const Case cases[] = {
      {"failed SQL preload",
       [&] {
         shop.host.tc.xSQL_on = true;
         shop.host.tc.oSql_support = &sql;
       },
       [&] {
         shop.host.tc.xSQL_on.reset();
         shop.host.tc.oSql_support = nullptr;
       },
       line_error::no_documents},
      {"positions not open", [&] { shop.session.close("aopozice"); },
       [&] { shop.positions = &shop.session.open(shop.host.folder.path() / "inst/data/servis/zakazky/aopozice"); },
       line_error::no_documents},
      {"movements not open", [&] { shop.session.close("skarty"); },
       [&] { shop.movements = &shop.session.open(shop.host.folder.path() / "inst/data/sklady/skarty"); },
       line_error::no_documents},
      {"foreign currency without its rate",
       [&] {
         Row row = *shop.aozak->first(aozak::CZAK, "ZA000001");
         // An invoiced order carries its currency.
         shop.aozak->set(row, aozak::adatfa, Date::ymd(2024, 3, 10));
         shop.aozak->set(row, aozak::me_kod, Text("EUR"));
         shop.aozak->set(row, aozak::me_kurz, Decimal());
       },
       [&] {
         Row row = *shop.aozak->first(aozak::CZAK, "ZA000001");
         shop.aozak->set(row, aozak::adatfa, Date());
         shop.aozak->set(row, aozak::me_kod, Text());
       },
       line_error::no_exchange_rate},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.arrange();
    cuszakazka order(shop.host.context);
    try {
      close_order(order);
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), c.error);
    }
    EXPECT_TRUE(invoice_rows().empty());
    EXPECT_TRUE(cash_rows().empty());
    EXPECT_TRUE(internal_rows().empty());
    EXPECT_TRUE(app.calls.empty());
    // A display run of the same order goes on as before.
    cuszakazka shown(shop.host.context);
    EXPECT_NO_THROW(close_order(shown, false));
    c.restore();
    app.calls.clear();
  }
  close_order();
  EXPECT_EQ(invoice_rows().size(), 4u);
}

TEST_F(ClosingDocuments, TheHostsActionFollowsEveryRun) {
  cuszakazka order(shop.host.context);
  close_order(order, false);
  OrderForm form;
  order.holder = &form;
  close_order(order);
  ASSERT_EQ(app.calls.size(), 2u);
  for (const HookedApp::Call& call : app.calls) {
    EXPECT_EQ(call.action, "_after_rekapitu");
    EXPECT_EQ(call.session, 7);
  }
  EXPECT_EQ(app.calls[0].holder.form, nullptr);
  EXPECT_EQ(app.calls[0].holder.object, static_cast<HostObject*>(&order));
  EXPECT_EQ(app.calls[1].holder.form, &form);
  EXPECT_EQ(app.calls[1].holder.object, nullptr);
}

}  // namespace
}  // namespace dilna::testing
