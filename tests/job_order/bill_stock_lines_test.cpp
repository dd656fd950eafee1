// Reserved and ordered material on the final bill, worked out by hand: the whole and the
// outstanding quantity, covered lines, packages, history totals and the final price.
#include <gtest/gtest.h>

#include "job_order/bill/bill_tables.h"
#include "job_order/bill/rekapitu.h"
#include "job_order/bill/stock_lines.h"
#include "job_order/cuszakazka.h"
#include "schema/settings.h"
#include "support/stock_workshop.h"

namespace dilna {
inline void PrintTo(const Decimal& value, std::ostream* out) { *out << value.to_string(); }
}  // namespace dilna

namespace dilna::testing {
namespace {

namespace b = rekapitu;

Decimal dec(const char* text) { return Decimal::from_text(text); }

TEST(StockQuantityText, DecimalsAsTheQuantityNeeds) {
  EXPECT_EQ(stock_quantity_text(dec("1.5"), 8), "     1.5");
  EXPECT_EQ(stock_quantity_text(dec("1.25"), 8), "    1.25");
  EXPECT_EQ(stock_quantity_text(dec("3"), 6), "     3");
}

// Reservations:  R1 BRZDY 2 at 500 less 10 %                900.00, class 1
//                R2 SADA  1 at 300 in package "P1"          300.00, class 1, to the package section
//                R3 LAK   1 at 100, VAT type 2               100.00, class 2
// Order lines:   O1 SVETLO 5 ordered, 2 received, at 40      3 x 40 = 120.00 billed, 5 shown
//                O2 ZRCATKO 1 ordered and covered, at 700   nothing billed, purchase 400 counted
class StockLinesOnTheBill : public ::testing::Test {
 protected:
  StockLinesOnTheBill() {
    shop.setting(zakazky::z_flags, Int{1} << 16);
    shop.setting(zakazky::z_zaokrf, 4);
    shop.taxable_order("ZA000001").store();
    shop.reservation("ZA000001", 11, "BRZDY", "2", "500").set(stock_order_line::sslev, dec("10")).store();
    shop.reservation("ZA000001", 0, "SADA", "1", "300").set(stock_order_line::paket, "P1").store();
    shop.reservation("ZA000001", 13, "LAK", "1", "100").set(stock_order_line::typdph, Int{2}).store();
    shop.order_line("ZA000001", 21, "SVETLO", "5", "40")
        .set(skobjed::sklv, dec("2"))
        .set(skobjed::scena, dec("30"))
        .set(skobjed::kobje, "OB1")
        .store();
    shop.order_line("ZA000001", 22, "ZRCATKO", "1", "700")
        .set(skobjed::vykryto, Int{1})
        .set(skobjed::scena, dec("400"))
        .store();
  }
  void bill(int action = bill_action::complete) {
    BillArguments arguments;
    arguments.tcCzak = "ZA000001";
    arguments.tiAkce = action;
    rekapitu_run(order, arguments);
  }

  StockWorkshop shop;
  cuszakazka order{shop.host.context};
};

TEST_F(StockLinesOnTheBill, TotalsOfReservationsAndOutstandingOrders) {
  bill();
  const BillTotals& t = order.s.order.totals;
  EXPECT_EQ(t.reze.zakl_of(VatClass::basic), dec("1300"));
  EXPECT_EQ(t.reze.sleva_of(VatClass::basic), dec("100"));
  EXPECT_EQ(t.reze.posleve_of(VatClass::basic), dec("1200"));
  EXPECT_EQ(t.reze.posleve_of(VatClass::reduced), dec("100"));
  EXPECT_EQ(t.reze.dan_of(VatClass::basic), dec("252"));
  EXPECT_EQ(t.obje.posleve_sum, dec("120"));
  EXPECT_EQ(t.obje_sklposleve, dec("550"));  // 5 x 30 + 1 x 400
  EXPECT_EQ(order.s.bill.iPocetRezervaci, 3);
  EXPECT_EQ(order.s.bill.iPocetObjednavek, 2);
  // Final: 1200 + 120 = 1320 at 21 % is 277.20; 100 at 12 % is 12.00.
  EXPECT_EQ(t.zaro.posleve_sum, dec("1420"));
  EXPECT_EQ(t.koncova_cena, dec("1709.20"));
}

TEST_F(StockLinesOnTheBill, BillRowsWithPackageApartAndCoveredLineLeftOut) {
  bill();
  std::vector<Row> rows;
  for (const Row& row : shop.bill_rows())
    if (row[b::kod] == 4 || row[b::kod] == 5) rows.push_back(row);
  // Reservations: 9, title, captions, BRZDY + name, LAK + name, 3, subtotal; orders likewise.
  ASSERT_EQ(rows.size(), 16u);
  EXPECT_EQ(rows[3][b::sjkpov], "BRZDY");
  EXPECT_EQ(rows[3][b::ccena], dec("900"));
  EXPECT_EQ(rows[3][b::cenavcdph], dec("1089"));
  EXPECT_EQ(rows[5][b::sjkpov], "LAK");
  EXPECT_EQ(rows[8][b::nadpis], 4);
  EXPECT_EQ(rows[8][b::ccena], dec("1000"));  // 1300 less the package's 300
  EXPECT_EQ(rows[12][b::sjkpov], "SVETLO");
  EXPECT_EQ(rows[12][b::spocet], dec("5"));
  EXPECT_EQ(rows[12][b::ccena], dec("120"));
  EXPECT_EQ(rows[12][b::cenavcdph], dec("242"));  // the whole 5 x 40 with VAT
  EXPECT_EQ(rows[15][b::ccena], dec("120"));
  std::vector<Row> packages;
  for (const Row& row : shop.session.find("REKAPIPA")->all()) packages.push_back(row);
  ASSERT_EQ(packages.size(), 1u);
  EXPECT_EQ(packages[0][b::nadpis], 4);
  EXPECT_EQ(packages[0][b::ccena], dec("300"));
}

TEST_F(StockLinesOnTheBill, PopupColoursOrderLines) {
  bill();
  std::vector<Row> lines;
  for (const Row& row : shop.session.find("c_polozky")->all())
    if (row[c_polozky::c_typ] == "O" && row[c_polozky::c_id] != 0) lines.push_back(row);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0][c_polozky::c_fcolor], rgb(255, 0, 0));  // placed with a supplier
  EXPECT_EQ(lines[0][c_polozky::c_ident], "T");
  EXPECT_EQ(lines[2][c_polozky::c_fcolor], rgb(0, 0, 255));  // covered
  // The popup amount is that of the whole ordered quantity.
  EXPECT_NE(lines[0][c_polozky::c_prompt].find("    200.00 "), std::string::npos);
}

TEST_F(StockLinesOnTheBill, HistoryBillTotalsTheHistoryOrder) {
  bill(bill_action::history);
  EXPECT_EQ(order.s.bill.hreze.posleve, dec("1300"));  // 900 + 300 + 100, the package item included
  EXPECT_EQ(order.s.bill.hobje.posleve, dec("120"));
  EXPECT_EQ(order.s.order.totals.reze.posleve_sum, dec("0"));
}

// A history bill moves aozak back onto the row it stood on, which leaves it off its start even
// where the host had skipped to before the first row.
TEST_F(StockLinesOnTheBill, HistoryBillStandsAozakOnItsRowAgain) {
  shop.aozak->go_top();
  shop.aozak->skip(-1);
  ASSERT_TRUE(shop.aozak->bof());
  bill(bill_action::history);
  EXPECT_FALSE(shop.aozak->bof());
  EXPECT_EQ(text::trim(shop.aozak->current()[aozak::czak]), "ZA000001");
}

// Brand-600 reservations stand by warehouse, location and part; the ordered part number stays
// right behind its item's name row.
TEST(Brand600Reservations, SortedByWarehouseWithTheirRowsTogether) {
  StockWorkshop shop;
  shop.setting(zakazky::z_flags, Int{1} << 14);
  shop.taxable_order("ZA000001").store();
  shop.reservation("ZA000001", 1, "B", "1", "10").set(stock_order_line::sklad_id, Int{2}).store();
  shop.reservation("ZA000001", 2, "A", "1", "10")
      .set(stock_order_line::sklad_id, Int{2})
      .set(skrezer::skobjed_id, Int{77})
      .store();
  shop.reservation("ZA000001", 3, "C", "1", "10").set(stock_order_line::sklad_id, Int{1}).store();
  shop.order_line("ZA000009", 77, "A", "1", "10").set(skobjed::sjkpovn, "A-OLD").store();
  cuszakazka order(shop.host.context);
  order.s.switches.lZnacka600 = true;
  BillArguments arguments;
  arguments.tcCzak = "ZA000001";
  const auto rows = [&] {
    rekapitu_run(order, arguments);
    std::vector<std::pair<Int, Text>> out;
    for (const Row& row : shop.bill_rows())
      if ((row[b::kod] == 4 && (row[b::nadpis] == 0 || row[b::nadpis] == 9)) || row[b::kod] == 12)
        out.emplace_back(row[b::kod], row[b::sjkpov]);
    return out;
  };
  shop.session.create(shop.host.folder.path() / "inst/data/sklady/skidro", skidro::table);
  const std::vector<std::pair<Int, Text>> expected = {{4, ""},  {4, "C"},      {4, "C"}, {4, "A"},
                                                      {4, "A"}, {12, "A-OLD"}, {4, "B"}, {4, "B"}};
  EXPECT_EQ(rows(), expected);  // the first row is the section's opening row
  // Without the links of movements open no ordered part is looked up, for reservations too.
  shop.session.close(skidro::table.name);
  const std::vector<std::pair<Int, Text>> without = {{4, ""},  {4, "C"}, {4, "C"}, {4, "A"},
                                                     {4, "A"}, {4, "B"}, {4, "B"}};
  EXPECT_EQ(rows(), without);
}

}  // namespace
}  // namespace dilna::testing
