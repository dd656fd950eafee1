// One whole final bill worked out on paper before it was run: labour of two mechanics at a
// discount, a subcontract at the reduced rate, the manual surcharge, a reservation, three parts
// at two rates one of them discounted, an order text, a repair description and a tax deposit,
// rounded to whole crowns with the rounding's VAT moved into the basic class.
#include <gtest/gtest.h>

#include "accounting/documents/interni_doklad.h"
#include "accounting/documents/pohledavka.h"
#include "accounting/documents/pokladna.h"
#include "job_order/cuszakazka.h"
#include "schema/cash.h"
#include "schema/invoices.h"
#include "schema/settings.h"
#include "support/stock_workshop.h"

namespace dilna {
inline void PrintTo(const Decimal& value, std::ostream* out) { *out << value.to_string(); }
}  // namespace dilna

namespace dilna::testing {
namespace {

namespace a = aopozice;
namespace k = skarty;
namespace b = rekapitu;

Decimal dec(const char* text) { return Decimal::from_text(text); }

constexpr const char* czak = "ZK260100";

// The order, as its form holds it when the bill is asked for:
//  labour, sorted by code:
//   KOOP01  outside subcontract (96), 1 x 1 h at 800.00, 12 %, purchase 600, supplier invoice
//           in its third text line, one unit done: A = 1 x 1 x 800 / 1 = 800.00, class 2
//   OPR001  2 units of 1.5 h, mechanics 101 (2.0 h) and 102 (1.5 h), 1000.00/h less 10 %, 21 %:
//           H = 3.5, A = 3.5 x 1000 x 0.9 = 3150.00, B x s = 3500, S = 350.00, class 1
//   ˙DJM    the surcharge position (97) at 150.00, 21 %, not counted
//  reservation SVICKA-3: 4 at 85.50, 21 %: 342.00, class 1
//  material, warehouse 1, sorted by part number:
//   BRZ-100    2 at 450 (500 less 10 %), 12 %: base 1000, discount 100.00, 900.00, class 2
//   FILTR-7    3 at 117.2775 (123.45 less 5 %), 21 %: base 370.35, discount 18.5175 -> 18.52,
//              net 351.8325 -> 351.83, class 1
//   OLEJ-5W30  4 at 250, 21 %: 1000.00, class 1
//  a tax deposit of 1210 with 1000 of base at 21 %, its base taken off the VAT base;
//  payment form "F", rounded to whole crowns.
class HandWorkedBill : public ::testing::Test {
 protected:
  HandWorkedBill() {
    shop.setting(zakazky::z_tiskslkc, 1);
    shop.setting(zakazky::z_zaokrf, 3);
    shop.taxable_order(czak)
        .set(aozak::tzk_tzk, Int{1})
        .set(aozak::atypz, "F")
        .set(aozak::adatpr, Date::ymd(2024, 3, 1))
        .set(aozak::djm, dec("150"))
        .set(aozak::azaloha, dec("1210"))
        .set(aozak::azakdanzal, dec("1000"))
        .store();
    shop.position(czak, "OPR001")
        .set(a::id, Int{3001})
        .set(a::bkods, Int{1})
        .set(a::bvyx, dec("2"))
        .set(a::bnh, dec("1.5"))
        .set(a::bmj, "h")
        .set(a::bskut, dec("3.5"))
        .set(a::bskut1, dec("2"))
        .set(a::bskut2, dec("1.5"))
        .set(a::bcmech1, Int{101})
        .set(a::bcmech2, Int{102})
        .set(a::bdatum1, Date::ymd(2024, 3, 10))
        .set(a::bdatum2, Date::ymd(2024, 3, 11))
        .set(a::bhodc, dec("1000"))
        .set(a::bscnc, dec("3500"))
        .set(a::bkcnc, dec("3150"))
        .set(a::bslevc, dec("10"))
        .set(a::btext1, "Výměna destiček")
        .store();
    shop.position(czak, "KOOP01")
        .set(a::id, Int{3002})
        .set(a::bkods, Int{96})
        .set(a::bvyx, dec("1"))
        .set(a::bnh, dec("1"))
        .set(a::bmj, "x")
        .set(a::bskut, dec("1"))
        .set(a::bscnc, dec("800"))
        .set(a::bkcnc, dec("800"))
        .set(a::bmcn, dec("600"))
        .set(a::btext1, "Geometrie")
        .set(a::btext3, "FA-2026-77")
        .set(a::typdph, Int{2})
        .store();
    shop.position(czak, "˙DJM")
        .set(a::id, Int{3003})
        .set(a::bkods, Int{97})
        .set(a::bvyx, dec("1"))
        .set(a::bmj, "x")
        .set(a::bscnc, dec("150"))
        .set(a::bkcnc, dec("150"))
        .store();
    shop.reservation(czak, 7001, "SVICKA-3", "4", "85.50").store();
    shop.warehouse(1, "Hlavní sklad");
    shop.issue(czak, 5001, 1, "BRZ-100", "2", "450", "500", "10")
        .set(k::typdph, Int{2})
        .set(k::scena, dec("300"))
        .set(k::ddat, Date::ymd(2024, 3, 12))
        .store();
    shop.issue(czak, 5002, 1, "OLEJ-5W30", "4", "250", "250").set(k::sjedno, "l").set(k::scena, dec("180")).store();
    shop.issue(czak, 5003, 1, "FILTR-7", "3", "117.2775", "123.45", "5").set(k::scena, dec("80")).store();
    text_row(0, 900, 7, "Výměna brzdových destiček");
    text_row(1, 901, 0, "Zákazník hlásí pískání brzd");
  }
  void text_row(Int kind, Int id, Int p_id, const Text& line) {
    RowBuilder(*shop.texts)
        .set(aotext::czak, Text(czak))
        .set(aotext::typ_textu, kind)
        .set(aotext::id, id)
        .set(aotext::p_id, p_id)
        .set(aotext::t_poloz, line)
        .store();
  }
  // The order form's object, made by its class name, billed as the form shows an order.
  void bill() {
    order = shop.host.registry.create_as<cuszakazka>("cuszakazka", shop.host.context);
    ASSERT_NE(order, nullptr);
    BillArguments arguments;
    arguments.tcCzak = czak;
    order->rekapitu(arguments);
  }
  const BillTotals& t() const { return order->s.order.totals; }
  // The tax deposit as the accounting library holds it: an issued deposit invoice of 1000 and
  // 210 of VAT at 21 %, whose row names the order.
  void store_the_deposit() {
    const auto company = shop.host.folder.path() / "inst/company";
    shop.host.tc.cfn_tcdata = company.string() + "/";
    const auto folder = company / "nuvelw/nuvel";
    // The query reads the cash documents' deposits beside the invoices'.
    for (const TableDef* def : {&fi_plat::table, &fi_polo::table, &afi_plat::table, &afi_polo::table}) {
      shop.session.create(folder / std::string(def->name), *def);
      shop.session.close(def->name);
    }
    Table& headers = shop.session.create(folder / "fi_hlav", fi_hlav::table);
    Row h = headers.append();
    headers.set(h, fi_hlav::id_fak, Int{41});
    headers.set(h, fi_hlav::subsystem, Text("VYF"));
    headers.set(h, fi_hlav::typ_fak, Text("Z"));
    headers.set(h, fi_hlav::cis_fak, Text("ZV240001"));
    headers.set(h, fi_hlav::dat_pr_od, Date::ymd(2024, 3, 2));
    headers.set(h, fi_hlav::cast_cel, dec("1000"));
    headers.set(h, fi_hlav::cast_dane, dec("210"));
    headers.set(h, fi_hlav::dan_udaj, Text("D"));
    Table& rows = shop.session.create(folder / "fi_radky", fi_radky::table);
    Row r = rows.append();
    rows.set(r, fi_radky::id_fak, Int{41});
    rows.set(r, fi_radky::subsystem, Text("VYF"));
    rows.set(r, fi_radky::cis_fak, Text("ZV240001"));
    rows.set(r, fi_radky::kalkul_vz, Text(czak));
    rows.set(r, fi_radky::dph_proc, dec("21"));
    for (const TableDef* def : {&fi_hlav::table, &fi_radky::table}) shop.session.close(def->name);
  }
  // The same bill with the three documents given, as the order form closes an order.
  void bill_into_documents(int action = bill_action::complete) {
    order = shop.host.registry.create_as<cuszakazka>("cuszakazka", shop.host.context);
    invoice = shop.host.registry.create_as<pohledavka>("pohledavka", shop.host.context);
    cash = shop.host.registry.create_as<pokladna>("pokladna", shop.host.context);
    internal = shop.host.registry.create_as<interni_doklad>("interni_doklad", shop.host.context);
    ASSERT_TRUE(order && invoice && cash && internal);
    BillArguments arguments;
    arguments.tcCzak = czak;
    arguments.tiAkce = action;
    arguments.toVyfa = invoice.get();
    arguments.toPOK = cash.get();
    arguments.toInt = internal.get();
    order->rekapitu(arguments);
  }

  StockWorkshop shop;
  std::unique_ptr<cuszakazka> order;
  std::unique_ptr<pohledavka> invoice;
  std::unique_ptr<pokladna> cash;
  std::unique_ptr<interni_doklad> internal;
};

TEST_F(HandWorkedBill, SectionTotals) {
  bill();
  const BillTotals& totals = t();
  struct Case {
    const char* name;
    const TotalsFamily& family;
    const char *zakl1, *sleva1, *posleve1, *zakl2, *sleva2, *posleve2, *dan1, *dan2;
  };
  const Case cases[] = {
      // Outside the Slovak variant each class's VAT is its value after discount times its rate.
      {"prac", totals.prac, "3500", "350", "3150", "800", "0", "800", "661.5", "96"},
      {"mate", totals.mate, "1370.35", "18.52", "1351.83", "1000", "100", "900", "283.8843", "108"},
      {"reze", totals.reze, "342", "0", "342", "0", "0", "0", "71.82", "0"},
      {"zaka", totals.zaka, "4870.35", "368.52", "4501.83", "1800", "100", "1700", "945.3843", "204"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.family.zakl_of(VatClass::basic), dec(c.zakl1));
    EXPECT_EQ(c.family.sleva_of(VatClass::basic), dec(c.sleva1));
    EXPECT_EQ(c.family.posleve_of(VatClass::basic), dec(c.posleve1));
    EXPECT_EQ(c.family.zakl_of(VatClass::reduced), dec(c.zakl2));
    EXPECT_EQ(c.family.sleva_of(VatClass::reduced), dec(c.sleva2));
    EXPECT_EQ(c.family.posleve_of(VatClass::reduced), dec(c.posleve2));
    EXPECT_EQ(c.family.dan_of(VatClass::basic), dec(c.dan1));
    EXPECT_EQ(c.family.dan_of(VatClass::reduced), dec(c.dan2));
  }
  EXPECT_EQ(totals.prac.posleve_sum, dec("3950"));
  EXPECT_EQ(totals.mate.posleve_sum, dec("2251.83"));
  EXPECT_EQ(totals.mate.sleva_sum, dec("118.52"));
  EXPECT_EQ(totals.prac_nakup, dec("600"));
  EXPECT_EQ(order->s.header_kept.zak_nakup_mat, dec("1560"));  // 600 + 720 + 240
  EXPECT_EQ(order->s.bill.iPocetPozici, 2);                    // the surcharge is not counted
  EXPECT_EQ(order->s.bill.iPocetMaterialu, 3);
  EXPECT_EQ(order->s.bill.dMinDatumUzavreni, Date::ymd(2024, 3, 12));
  EXPECT_EQ(order->s.order.header.zak_typdph_djm, 1);
}

TEST_F(HandWorkedBill, FinalPriceWithTheTaxDepositAndTheRounding) {
  bill();
  const BillTotals& totals = t();
  // Class 1: 4501.83 of the order, 342 reserved, 150 of surcharge, less the deposit's base 1000.
  EXPECT_EQ(totals.zaro.zakl_of(VatClass::basic), dec("4362.35"));
  EXPECT_EQ(totals.zaro_zakl1_bz, dec("5362.35"));
  EXPECT_EQ(totals.zaro.zakl_of(VatClass::reduced), dec("1800"));
  EXPECT_EQ(totals.zaro.predslevou, dec("6162.35"));
  EXPECT_EQ(totals.zaro_predslevou_bz, dec("7162.35"));
  EXPECT_EQ(totals.zaro.sleva_sum, dec("468.52"));
  EXPECT_EQ(totals.zaro.posleve_sum, dec("5693.83"));
  EXPECT_EQ(totals.zaro_posleve_bz, dec("6693.83"));
  // 3993.83 x 21 % = 838.7043 -> 838.70; 4993.83 x 21 % = 1048.7043 -> 1048.70; 1700 x 12 % = 204.
  EXPECT_EQ(totals.zaro_dan1_bz, dec("1048.70"));
  EXPECT_EQ(totals.zaro.dan_of(VatClass::reduced), dec("204"));
  EXPECT_EQ(totals.zaro.dan_sum, dec("1042.70"));
  EXPECT_EQ(totals.zaro_dan_bz, dec("1252.70"));
  // 5693.83 + 1042.70 = 6736.53 to crowns; before the deposit 7946.53 to 7947, which is 6737 + 1210.
  EXPECT_EQ(totals.koncova_cena, dec("6737"));
  EXPECT_EQ(totals.zaokrouhleni, dec("0.47"));
  EXPECT_EQ(totals.koncova_cena_bz, dec("7947"));
  EXPECT_EQ(totals.zaokrouhleni_bz, dec("0.47"));
  EXPECT_EQ(totals.zaro_vcdph, dec("7947"));
  // The 0.47 holds 0.47 x 0.1736 = 0.08 of VAT, moved with the other 0.39 into class 1.
  EXPECT_EQ(order->s.rounding_vat.yDPH_ze_zaohrouhleni, dec("0.08"));
  EXPECT_EQ(order->s.rounding_vat.iTypDPH_ze_zaokrouhleni, 1);
  EXPECT_EQ(totals.zaro.posleve_of(VatClass::basic), dec("3994.22"));
  EXPECT_EQ(totals.zaro.dan_of(VatClass::basic), dec("838.78"));
}

TEST_F(HandWorkedBill, EveryRowOfTheBill) {
  bill();
  const auto text = [&](const char* key) { return shop.host.texts.PS(key); };
  struct Expected {
    Int kod, nadpis;
    Text label;  // ctext, else bpol, else sjkpov
    Decimal ccena;
  };
  const std::vector<Expected> expected = {
      {1, 1, text("QOR67"), {}},
      {1, 0, "Výměna brzdových destiček", {}},
      {1, 0, "", {}},
      {3, 1, text("QOR74"), {}},
      {3, 2, text::left(text("QOR75"), b::bpol.width), {}},
      {3, 0, "KOOP01", dec("800")},
      {3, 9, "Geometrie", {}},
      {3, 9, "FA-2026-77", {}},
      {3, 0, "OPR001", dec("3150")},
      {3, 9, "Výměna destiček", {}},
      {3, 0, "˙DJM", dec("150")},
      {3, 3, "", {}},
      {3, 4, "", dec("4100")},  // printed labour 3950 and the surcharge 150
      {3, 6, "", dec("350")},
      {4, 9, "", {}},
      {4, 1, text("QOR87"), {}},
      {4, 2, text::left(text("QOR89"), b::sjkpov.width), {}},
      {4, 0, "SVICKA-3", dec("342")},
      {4, 9, "", {}},
      {4, 3, "", {}},
      {4, 4, "", dec("342")},
      {6, 9, "", {}},
      {6, 1, text("QOR110"), {}},
      {6, 2, text::left(text("QOR89"), b::sjkpov.width), {}},
      {6, 5, "1", {}},
      {6, 0, "BRZ-100", dec("900")},
      {6, 9, "", {}},
      {6, 0, "FILTR-7", dec("351.83")},
      {6, 9, "", {}},
      {6, 0, "OLEJ-5W30", dec("1000")},
      {6, 9, "", {}},
      {6, 3, "", {}},
      {6, 4, "", dec("2251.83")},
      {6, 6, "", dec("118.52")},
      {14, 14, "", {}},
      {7, 1, "", {}},
      {7, 0, "Zákazník hlásí pískání brzd", {}},
  };
  const std::vector<Row> rows = shop.bill_rows();
  ASSERT_EQ(rows.size(), expected.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    Text label = row[b::ctext];
    if (label.empty()) label = row[b::bpol];
    if (label.empty()) label = row[b::sjkpov];
    SCOPED_TRACE(i);
    EXPECT_EQ(row[b::kod], expected[i].kod);
    EXPECT_EQ(row[b::nadpis], expected[i].nadpis);
    EXPECT_EQ(label, expected[i].label);
    EXPECT_EQ(row[b::ccena], expected[i].ccena);
  }

  // The subcontract: its quantity only, at the reduced rate, with its purchase price.
  const Row& subcontract = rows[5];
  EXPECT_EQ(subcontract[b::bpoz], "98");
  EXPECT_EQ(subcontract[b::btext], "     1.000");
  EXPECT_EQ(subcontract[b::cdph], dec("12"));
  EXPECT_EQ(subcontract[b::cenavcdph], dec("896"));
  EXPECT_EQ(subcontract[b::bmcn], dec("600"));
  EXPECT_EQ(subcontract[b::bsazba], Decimal());
  // The two mechanics' position: kind, quantity x actual time at the rate, 3150 x 1.21.
  const Row& labour = rows[8];
  EXPECT_EQ(labour[b::bpoz], "1");
  // Quantity x actual time, the unit at its stored width of 3, the rate per unit.
  EXPECT_EQ(labour[b::btext], "     2.000 x   3.50 h   á 1000.00" + shop.host.tc.ccurrency_symbol + "/h");
  EXPECT_EQ(labour[b::bsazba], dec("1000"));
  EXPECT_EQ(labour[b::bskut], dec("1.5"));
  EXPECT_EQ(labour[b::bskutskut], dec("3.5"));
  EXPECT_EQ(labour[b::bsleva], dec("10"));
  EXPECT_EQ(labour[b::cenavcdph], dec("3811.5"));
  EXPECT_EQ(labour[b::bcmech2], 102);
  EXPECT_EQ(labour[b::bskut2], dec("1.5"));
  // The manual surcharge line: 150 x 1.21.
  EXPECT_EQ(rows[10][b::cenavcdph], dec("181.5"));
  EXPECT_EQ(rows[10][b::bkods], 97);
  // The order text's number stands right-aligned in 30 characters.
  EXPECT_EQ(rows[1][b::stext1], text::repeat(" ", 29) + "7");
  EXPECT_EQ(rows[1][b::id], 900);
  // The reservation: 4 at 85.50, 342 x 1.21.
  EXPECT_EQ(rows[17][b::spocet], dec("4"));
  EXPECT_EQ(rows[17][b::bsazba], dec("85.5"));
  EXPECT_EQ(rows[17][b::cenavcdph], dec("413.82"));
  // The discounted filter: 351.8325 + 21 % (73.884825) = 425.717325, kept to four places.
  const Row& filter = rows[27];
  EXPECT_EQ(filter[b::spocet], dec("3"));
  EXPECT_EQ(filter[b::bsazba], dec("123.45"));
  EXPECT_EQ(filter[b::bsleva], dec("5"));
  EXPECT_EQ(filter[b::cenavcdph], dec("425.7173"));
  EXPECT_EQ(filter[b::scena_mnoz], dec("240"));
  EXPECT_EQ(rows[25][b::cenavcdph], dec("1008"));  // the pads at 12 %
}

TEST_F(HandWorkedBill, LabourLineOfThePopupList) {
  bill();
  const Text& kc = shop.host.tc.ccurrency_symbol;
  std::vector<Text> lines;
  for (const Row& row : shop.session.find("c_polozky")->all())
    if (row[c_polozky::c_typ] == "P" && row[c_polozky::c_id] == 3001) lines.push_back(row[c_polozky::c_prompt]);
  ASSERT_EQ(lines.size(), 2u);
  // Two blanks, the code and two blanks, 14 blanks, two blanks, the quantity, the norm hours with
  // one decimal, the unit, the rate, the discount, F x s with the symbol, the two mechanics.
  const Text first = "  " + text::padded("OPR001", 10) + "  " + text::repeat(" ", 14) + "  " + "  2.000" + " " +
                     "     1.5" + " " + "h  " + " " + "21.00" + "% " + " 10.00" + "%" + " " + "   3150.00" + kc + " " +
                     "  101" + "," + "102";
  EXPECT_EQ(lines[0], first);
  EXPECT_EQ(lines[1], text::repeat(" ", 10) + "Výměna destiček");
}

// The documents get the two positions, the three parts, the surcharge and the rounding without its
// VAT; no labour breakdown by mechanic (the accounting settings are not at hand). The reservation
// is billed but never posted. Discounted lines come as one unit at their whole amount.
TEST_F(HandWorkedBill, DocumentRowsOfTheBill) {
  bill_into_documents();
  struct Expected {
    Text name;
    Decimal quantity, unit_price, vat_rate;
    Int kind, mechanic;
    Decimal purchase;     // invoice column 14
    Decimal cash_amount;  // cash column 3
    Decimal cash_purchase;
  };
  const Text surcharge = shop.host.texts.PS("QOR295");
  const Text rounding = shop.host.texts.PS("1061293");
  const std::vector<Expected> expected = {
      // 96 below z_skupkoop 3 is kind 4; 800 / 1 a unit; the purchase price 600 / 1 goes along.
      {"KOOP01 Geometrie ", dec("1"), dec("800"), dec("12"), 4, 0, dec("600"), dec("800"), dec("600")},
      // 10 % off: one unit at 1000 x 0.9 x 3.5 h = 3150.
      {"OPR001 Výměna destiček ", dec("1"), dec("3150"), dec("21"), 1, 101, {}, dec("3150"), {}},
      // 10 % off: one unit at 2 x 450 = 900, purchase 300 x 2.
      {"BRZ-100 Díl BRZ-100", dec("1"), dec("900"), dec("12"), 2, 0, dec("600"), dec("900"), dec("600")},
      // 5 % off: one unit at 3 x 117.2775; the cash row rounds it.
      {"FILTR-7 Díl FILTR-7", dec("1"), dec("351.8325"), dec("21"), 2, 0, dec("240"), dec("351.83"), dec("240")},
      // No discount: 4 at 250, the purchase price per unit, the cash row's in all.
      {"OLEJ-5W30 Díl OLEJ-5W30", dec("4"), dec("250"), dec("21"), 2, 0, dec("180"), dec("1000"), dec("720")},
      {surcharge, dec("1"), dec("150"), dec("21"), 5, 0, {}, dec("150"), {}},
      // 0.47 of rounding less its 0.08 of VAT.
      {rounding, dec("1"), dec("0.39"), dec("21"), 53, 0, {}, dec("0.39"), {}},
  };
  const std::vector<InvoiceLine>& rows = invoice->state._polozky;
  const std::vector<CashLine>& cash_rows = cash->state._polozky;
  ASSERT_EQ(rows.size(), expected.size());
  ASSERT_EQ(cash_rows.size(), expected.size());
  ASSERT_EQ(internal->state._polozky.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    const Expected& e = expected[i];
    const InvoiceLine& row = rows[i];
    EXPECT_EQ(row.name, e.name);
    EXPECT_EQ(row.quantity, e.quantity);
    EXPECT_EQ(row.unit_price, e.unit_price);
    EXPECT_EQ(row.vat_rate, e.vat_rate);
    EXPECT_EQ(row.kind_code, e.kind);
    EXPECT_EQ(row.mechanic.value_or(0), e.mechanic);
    EXPECT_EQ(row.purchase_price.value_or(Decimal()), e.purchase);
    EXPECT_EQ(row.job_order, Text(czak));
    const CashLine& c = cash_rows[i];
    EXPECT_EQ(c.amount, e.cash_amount);
    EXPECT_EQ(c.vat_rate, e.vat_rate);
    EXPECT_EQ(c.purchase_total.value_or(Decimal()), e.cash_purchase);
  }
  EXPECT_EQ(cash_rows[5].kind_code, 5);  // the cash rounding row takes the surcharge's kind
  EXPECT_EQ(cash_rows[6].kind_code, 5);
  // The subcontract carries its supplier invoice; the parts name their quantity on the cash row.
  EXPECT_EQ(rows[0].issue_slip, "FA-2026-77");
  EXPECT_EQ(rows[0].exter_dok, "FA-2026-77");
  EXPECT_EQ(cash_rows[2].name, "2  BRZ-100 Díl BRZ-100");  // no stock card, so no unit
  EXPECT_EQ(cash_rows[0].name, "KOOP01 Geometrie ");
  // The row objects: the amount and the units the row stands for.
  EXPECT_EQ(rows[1].object->polozka_bezdph, dec("3150"));
  EXPECT_EQ(rows[1].object->polozka_mnozstvi, dec("3.5"));
  EXPECT_EQ(rows[1].object->kategorie_prace, 1);
  EXPECT_EQ(rows[3].object->polozka_bezdph, dec("351.8325"));
  EXPECT_EQ(cash_rows[3].object->polozka_bezdph, dec("351.83"));
  EXPECT_EQ(rows[3].sleva, dec("5"));
  // The rows add up to what the bill posts: its total after discount without the reservation and
  // the deposit's base, and the rounding's share without VAT.
  Decimal posted;
  for (const InvoiceLine& row : rows) posted += *row.quantity * *row.unit_price;
  EXPECT_EQ(posted, dec("6352.2225"));  // 6693.83 - 342 + 0.39, unrounded
}

// The bill leaves aozak on the billed order's row, also when the host holds an unsaved edit of
// another order in it.
TEST_F(HandWorkedBill, LeavesTheOrderTableOnTheBilledOrder) {
  shop.taxable_order("ZK260101").store();
  bill();
  EXPECT_EQ(text::trim(shop.aozak->current()[aozak::czak]), czak);
  shop.aozak->set_buffering(Buffering::table_optimistic);
  Row other = *shop.aozak->first(aozak::CZAK, Text("ZK260101"));
  shop.aozak->set(other, aozak::atachom, Text("2222"));
  bill();
  EXPECT_EQ(text::trim(shop.aozak->current()[aozak::czak]), czak);
  EXPECT_EQ(shop.aozak->get(other.recno()).value()[aozak::atachom], "2222");
}

// Closing the order reads its deposit again: the bill's totals stay as worked out above, the
// deposit applies on the documents after the parts and before the surcharge, and its lines
// close the bill.
TEST_F(HandWorkedBill, ClosingReadsTheDepositAndAppliesIt) {
  store_the_deposit();
  // The order form holds its orders and positions buffered, with an unsaved edit of another
  // order and one of a position: closing this order stores neither.
  shop.taxable_order("ZK260101").store();
  shop.aozak->set_buffering(Buffering::table_optimistic);
  Row other = *shop.aozak->first(aozak::CZAK, Text("ZK260101"));
  shop.aozak->set(other, aozak::atachom, Text("2222"));
  shop.positions->set_buffering(Buffering::table_optimistic);
  Row position = *shop.positions->first(a::CZAK, Text(czak));
  shop.positions->set(position, a::btext2, Text("neuloženo"));
  bill_into_documents(bill_action::closing);
  EXPECT_EQ(shop.aozak->stored(other).value()[aozak::atachom], "");
  EXPECT_EQ(shop.aozak->get(other.recno()).value()[aozak::atachom], "2222");
  EXPECT_EQ(shop.positions->stored(position).value()[a::btext2], "");
  EXPECT_FALSE(order->s.order.work.lNenactena_zaloha);
  EXPECT_EQ(t().koncova_cena, dec("6737"));
  EXPECT_EQ(t().zaro_vcdph, dec("7947"));
  EXPECT_EQ(order->s.order.header.zak_zakl_danove_zalohy_1, dec("1000"));
  const std::vector<InvoiceLine>& rows = invoice->state._polozky;
  ASSERT_EQ(rows.size(), 8u);
  const InvoiceLine& deposit = rows[5];
  ASSERT_TRUE(deposit.kind.has_value());
  EXPECT_EQ(deposit.kind->code(), "Z");
  EXPECT_EQ(deposit.name, "ZV240001");
  EXPECT_EQ(deposit.unit, "VYF");
  EXPECT_EQ(deposit.quantity, dec("1"));
  EXPECT_EQ(deposit.unit_price, dec("-1000"));
  EXPECT_EQ(deposit.vat_rate, dec("21"));
  EXPECT_EQ(deposit.kind_code, 0);
  EXPECT_EQ(deposit.mechanic, 41);
  EXPECT_EQ(deposit.vat_amount, dec("-210"));
  const CashLine& cash_deposit = cash->state._polozky.at(5);
  EXPECT_EQ(cash_deposit.amount, dec("-1000"));
  EXPECT_EQ(cash_deposit.kind_code, 99);
  EXPECT_EQ(cash_deposit.issue_slip, "VYF");
  EXPECT_EQ(rows[6].kind_code, 5);   // the surcharge
  EXPECT_EQ(rows[7].kind_code, 53);  // the rounding
  // The documents now come to the final price: 6352.2225 less 1000 and 21 % VAT on the rest.
  Decimal posted;
  for (const InvoiceLine& row : rows) posted += *row.quantity * *row.unit_price;
  EXPECT_EQ(posted, dec("5352.2225"));
  // The deposit's lines close the bill, after the repair description.
  const std::vector<Row> bill = shop.bill_rows();
  std::vector<Int> tail;
  for (auto it = bill.end() - 4; it != bill.end(); ++it) tail.push_back((*it)[b::kod]);
  EXPECT_EQ(tail, (std::vector<Int>{7, 10, 10, 10}));
}

}  // namespace
}  // namespace dilna::testing
