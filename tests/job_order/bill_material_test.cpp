// Issued material on the final bill, worked out by hand: totals per VAT class, grouped bill
// lines, returns, the negative bill, shared movements, prices under VAT per item, and the
// final price of a whole order.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>

#include "job_order/bill/bill_tables.h"
#include "job_order/bill/material.h"
#include "job_order/bill/rekapitu.h"
#include "job_order/cuszakazka.h"
#include "schema/settings.h"
#include "support/stock_workshop.h"

namespace dilna {
inline void PrintTo(const Decimal& value, std::ostream* out) { *out << value.to_string(); }
}  // namespace dilna

namespace dilna::testing {
namespace {

namespace k = skarty;
namespace b = rekapitu;

Decimal dec(const char* text) { return Decimal::from_text(text); }

// One order's movements:
//  101 FILTR, warehouse 1: 2 at 90 (100 less 10 %)          180.00, class 1, purchase 60 a piece
//  102 OLEJ,  warehouse 1: 4.5 at 33.33                     149.985 -> 149.99, class 1
//  104 OLEJ,  warehouse 1: a return of 0.5                  -16.665 -> -16.67, class 1
//  105 OLEJ,  warehouse 1: code 27, never billed
//  106 ZAROVKA, warehouse 1: 10 at 5, reduced rate           50.00, class 2
//  103 FILTR, warehouse 2: 1 at 90                            90.00, class 1, purchase 60
class MaterialOnTheBill : public ::testing::Test {
 protected:
  MaterialOnTheBill() {
    shop.setting(zakazky::z_tiskslkc, 1);
    shop.setting(zakazky::z_zaokrf, 3);
    shop.taxable_order("ZA000001").store();
    shop.warehouse(1, "Hlavní sklad");
    shop.issue("ZA000001", 101, 1, "FILTR", "2", "90", "100", "10").set(k::scena, dec("60")).store();
    shop.issue("ZA000001", 102, 1, "OLEJ", "4.5", "33.33", "33.33").store();
    shop.issue("ZA000001", 103, 2, "FILTR", "1", "90", "100", "10").set(k::scena, dec("60")).store();
    shop.issue("ZA000001", 104, 1, "OLEJ", "-0.5", "33.33", "33.33").store();
    shop.issue("ZA000001", 105, 1, "OLEJ", "7", "33.33", "33.33").set(k::skod, Int{27}).store();
    shop.issue("ZA000001", 106, 1, "ZAROVKA", "10", "5", "5").set(k::typdph, Int{2}).store();
  }
  void bill(int action = bill_action::complete) {
    BillArguments arguments;
    arguments.tcCzak = "ZA000001";
    arguments.tiAkce = action;
    rekapitu_run(order, arguments);
  }
  std::vector<Row> popup(const char* section) {
    std::vector<Row> rows;
    for (const Row& row : shop.session.find("c_polozky")->all())
      if (row[c_polozky::c_typ] == section) rows.push_back(row);
    return rows;
  }

  StockWorkshop shop;
  cuszakazka order{shop.host.context};
};

TEST_F(MaterialOnTheBill, TotalsPerVatClass) {
  bill();
  const BillTotals& t = order.s.order.totals;
  EXPECT_EQ(t.mate.zakl_of(VatClass::basic), dec("433.32"));  // 200 + 149.985 + 100 - 16.665
  EXPECT_EQ(t.mate.sleva_of(VatClass::basic), dec("30"));
  EXPECT_EQ(t.mate.posleve_of(VatClass::basic), dec("403.32"));
  EXPECT_EQ(t.mate.posleve_of(VatClass::reduced), dec("50"));
  EXPECT_EQ(t.mate.posleve_sum, dec("453.32"));
  EXPECT_EQ(t.mate.dan_of(VatClass::basic), dec("84.6972"));
  EXPECT_EQ(t.mate.dan_of(VatClass::reduced), dec("6"));
  EXPECT_EQ(order.s.header_kept.zak_nakup_mat, dec("180"));
  EXPECT_EQ(order.s.bill.iPocetMaterialu, 5);
}

TEST_F(MaterialOnTheBill, GroupedLinesInPartOrderWithSubtotalAndDiscount) {
  bill();
  struct Expected {
    Int kod, nadpis;
    Text text;  // ctext or sjkpov
    Decimal spocet, ccena;
  };
  const std::vector<Expected> expected = {
      {1, 0, "", {}, {}},  // the closing row of the order texts, of which the order has none
      {6, 9, "", {}, {}},
      {6, 1, shop.host.texts.PS("QOR110"), {}, {}},
      {6, 2, text::left(shop.host.texts.PS("QOR89"), 20), {}, {}},
      {6, 5, "1", {}, {}},
      {6, 5, "2", {}, {}},
      {6, 0, "FILTR", dec("3"), dec("270")},  // the two warehouses' filters make one line
      {6, 9, "", {}, {}},
      {6, 0, "OLEJ", dec("4"), dec("133.32")},  // 149.99 - 16.67
      {6, 9, "", {}, {}},
      {6, 0, "ZAROVKA", dec("10"), dec("50")},
      {6, 9, "", {}, {}},
      {6, 3, "", {}, {}},
      {6, 4, "", {}, dec("453.32")},
      {6, 6, "", {}, dec("30")},
      {14, 14, "", {}, {}},
  };
  const auto rows = shop.bill_rows();
  ASSERT_EQ(rows.size(), expected.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i][b::kod], expected[i].kod);
    EXPECT_EQ(rows[i][b::nadpis], expected[i].nadpis);
    const Text shown =
        expected[i].nadpis == 0 || expected[i].nadpis == 2 ? Text(rows[i][b::sjkpov]) : Text(rows[i][b::ctext]);
    EXPECT_EQ(shown, expected[i].text);
    EXPECT_EQ(rows[i][b::spocet], expected[i].spocet);
    EXPECT_EQ(rows[i][b::ccena], expected[i].ccena);
  }
  EXPECT_EQ(rows[6][b::cenavcdph], dec("326.7"));  // 270 x 1.21
  EXPECT_EQ(rows[6][b::scena_mnoz], dec("180"));
  EXPECT_EQ(rows[7][b::stext1], "Díl FILTR");
}

TEST_F(MaterialOnTheBill, WholeOrderFinalPrice) {
  bill();
  const BillTotals& t = order.s.order.totals;
  // 403.32 + 84.70 + 50 + 6.00 = 544.02, to units 544.
  EXPECT_EQ(t.zaro.posleve_sum, dec("453.32"));
  EXPECT_EQ(t.zaro.dan_sum, dec("90.70"));
  EXPECT_EQ(t.koncova_cena, dec("544"));
  EXPECT_EQ(t.zaokrouhleni, dec("-0.02"));
}

TEST_F(MaterialOnTheBill, NegativeBillTurnsEveryQuantity) {
  bill(bill_action::negative);
  const BillTotals& t = order.s.order.totals;
  EXPECT_EQ(t.mate.posleve_of(VatClass::basic), dec("-403.32"));
  EXPECT_EQ(t.koncova_cena, dec("-544"));
  // The cursor holds the turned quantities, the ignored movement's included as stored.
  std::vector<Decimal> quantities;
  for (const Row& row : shop.session.find("c_skarty")->all()) quantities.push_back(row[k::spocet]);
  EXPECT_EQ(quantities, (std::vector<Decimal>{dec("2"), dec("4.5"), dec("-0.5"), dec("-7"), dec("10"), dec("1")}));
}

TEST_F(MaterialOnTheBill, PopupGreysAGroupAndMarksItsLastMovement) {
  bill();
  const auto rows = popup("S");
  // Title, heading; warehouse 1; FILTR 2; OLEJ 2 + 2; ZAROVKA 2; warehouse 2; FILTR 2; empty,
  // total, rule.
  ASSERT_EQ(rows.size(), 17u);
  EXPECT_EQ(rows[2][c_polozky::c_prompt], shop.host.texts.PS("QOR111") + "1 - Hlavní sklad");
  EXPECT_EQ(rows[2][c_polozky::c_sklad], 1);
  // The part number, unit and rebate group take their fields' widths (20, 3, 2), so that the
  // columns stand whatever their lengths.
  EXPECT_EQ(rows[3][c_polozky::c_prompt], "  " + text::padded("FILTR", 20) + text::repeat(" ", 9) + " " +
                                              "    2.00 ks " + "  " + "  " + "    " + "21.00%  10.00%     180.00" +
                                              shop.host.tc.ccurrency_symbol + "     0");
  EXPECT_EQ(text::length(rows[3][c_polozky::c_prompt]), text::length(rows[5][c_polozky::c_prompt]));  // OLEJ
  const Int grey = rgb(192, 192, 192), dark = rgb(8, 8, 8);
  EXPECT_EQ(rows[5][c_polozky::c_fcolor], grey);  // OLEJ 4.5
  EXPECT_EQ(rows[6][c_polozky::c_fcolor], grey);
  EXPECT_EQ(rows[7][c_polozky::c_fcolor], dark);  // the return closes the group, which still holds 4
  EXPECT_EQ(rows[8][c_polozky::c_fcolor], dark);
  EXPECT_NE(rows[9][c_polozky::c_fcolor], grey);  // ZAROVKA alone
  EXPECT_EQ(rows[15][c_polozky::c_prompt],
            shop.host.texts.PS("QOR114") + "     453.32 " + shop.host.tc.ccurrency_symbol);
}

// Every popup line carries its own style's font and colours, its section's marks, and its own
// movement and warehouse: the warehouse headings and the closing lines share a style, yet each
// names its own warehouse, or none.
TEST_F(MaterialOnTheBill, EachPopupLineHoldsItsStyleAndItsOwnColumns) {
  bill();
  const auto rows = popup("S");
  ASSERT_EQ(rows.size(), 17u);
  for (const Row& row : rows) {
    const RowStyle& style = nastavpismo()[static_cast<std::size_t>(row[c_polozky::c_radek])];
    EXPECT_EQ(row[c_polozky::c_name], style.font);
    EXPECT_EQ(row[c_polozky::c_size], style.size);
    EXPECT_EQ(row[c_polozky::c_bold], style.bold);
    EXPECT_EQ(row[c_polozky::c_bcolor], style.back);
    EXPECT_EQ(row[c_polozky::c_italic], style.italic);
    EXPECT_EQ(row[c_polozky::c_order], "5");
  }
  struct Expected {
    int style;
    Int id, warehouse;
  };
  // Title, captions; warehouse 1 and its four movements; warehouse 2 and its one, whose heading
  // starts the alternation again; empty line, total, rule.
  const Expected expected[] = {
      {row_style::heading, 0, -1},    {row_style::captions, 0, -1},   {row_style::subtotal, 0, 1},
      {row_style::odd_item, 101, 1},  {row_style::odd_item, 101, 1},  {row_style::even_item, 102, 1},
      {row_style::even_item, 102, 1}, {row_style::odd_item, 104, 1},  {row_style::odd_item, 104, 1},
      {row_style::even_item, 106, 1}, {row_style::even_item, 106, 1}, {row_style::subtotal, 0, 2},
      {row_style::odd_item, 103, 2},  {row_style::odd_item, 103, 2},  {row_style::subtotal, 0, -1},
      {row_style::subtotal, 0, -1},   {row_style::rule, 0, -1}};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i][c_polozky::c_radek], expected[i].style);
    EXPECT_EQ(rows[i][c_polozky::c_id], expected[i].id);
    EXPECT_EQ(rows[i][c_polozky::c_sklad], expected[i].warehouse);
  }
}

TEST(MaterialPrices, WholeCentsAtTheStandardRate) {
  MovementValues v;
  v.net_price = dec("8.33");
  v.discount = dec("0");
  whole_cent_prices(v, dec("20"));
  EXPECT_EQ(v.net_price, dec("8.3333"));  // 8.33 x 1.2 = 9.996 -> 10.00
  EXPECT_EQ(v.base_price, dec("8.3333"));
  v.net_price = dec("90");
  v.discount = dec("10");
  whole_cent_prices(v, dec("21"));
  EXPECT_EQ(v.net_price, dec("90"));
  EXPECT_EQ(v.base_price, dec("100"));
  v.discount = dec("100");
  v.net_price = dec("8.33");
  whole_cent_prices(v, dec("21"));
  EXPECT_EQ(v.net_price, dec("8.33"));  // nothing to gross up
}

// An archived order whose archive of movements is not open gets no movement cursor: the popup
// says so (style 8) instead of captions and a subtotal of nothing.
TEST(ArchivedMaterial, WithoutTheArchiveOfMovementsThePopupSaysNoCursor) {
  StockWorkshop shop;
  shop.taxable_order("ZA000005").store();
  cuszakazka order(shop.host.context);
  BillArguments arguments;
  arguments.tcCzak = "ZA000005";
  arguments.tlArchiv = true;
  rekapitu_run(order, arguments);
  std::vector<std::pair<Int, Text>> popup;
  for (const Row& row : shop.session.find("c_polozky")->all())
    if (row[c_polozky::c_typ] == "S") popup.emplace_back(row[c_polozky::c_radek], row[c_polozky::c_prompt]);
  ASSERT_GE(popup.size(), 2u);
  EXPECT_EQ(popup[1], (std::pair<Int, Text>{8, shop.host.texts.PS("QOR115")}));
  for (const auto& line : popup) EXPECT_NE(line.second, shop.host.texts.PS("QOR108"));
}

// A derived order bills the parent's movements shared with its slot, at the slot's prices, with
// the share applied once, also under VAT per item.
TEST(SharedMaterial, DerivedOrderBillsItsSlotsShare) {
  for (bool per_item : {false, true}) {
    SCOPED_TRACE(per_item);
    StockWorkshop shop;
    shop.taxable_order("ZA000003").set(aozak::atypr, "2").set(aozak::czakr, "ZP000001").store();
    shop.taxable_order("ZP000001").store();
    shop.issue("ZP000001", 301, 1, "KOLO", "2", "120", "120")
        .set(k::kulcc, dec("0.5"))
        .set(k::kulc2, dec("0.5"))
        .set(k::skcena2, dec("8.33"))
        .set(k::socena2, dec("8.33"))
        .store();
    cuszakazka order(shop.host.context);
    order.s.host.lDph_polozkove = per_item;
    BillArguments arguments;
    arguments.tcCzak = "ZA000003";
    rekapitu_run(order, arguments);
    // 2 x 8.33 x 0.5 = 8.33; per item 8.33 x 1.21 = 10.0793 -> 10.08, / 1.21 = 8.3306: 8.3306 again.
    EXPECT_EQ(order.s.order.totals.mate.posleve_sum, dec("8.33"));
    std::vector<Row> lines;
    for (const Row& row : shop.bill_rows())
      if (row[b::kod] == 6 && row[b::nadpis] == 9 && !text::trim(row[b::ctext]).empty()) lines.push_back(row);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0][b::ctext], shop.host.texts.PS("QOR109") + "50%");
  }
}

// A grouped bill line carries its part's columns: the movement's, the stock card's and the
// first movement's prices, with the group's sums. The share text stands on a line of its own,
// and the share and the VAT type stay on the work line.
TEST(GroupedMaterial, BillLineCarriesThePartsColumnsAndNotTheWorkLines) {
  StockWorkshop shop;
  shop.taxable_order("ZA000001").store();
  RowBuilder(*shop.cards)
      .set(sklad::poloz_id, Int{7})
      .set(sklad::smisto, "A-12")
      .set(sklad::srabsk, "R3")
      .set(sklad::spopis, "Olejový filtr")
      .set(sklad::dodavatel, "DOD1")
      .set(sklad::vyr_id, Int{44})
      .store();
  for (Int id : {501, 502})
    shop.issue("ZA000001", id, 1, "FILTR", "2", "80", "100", "20")
        .set(k::poloz_id, Int{7})
        .set(k::kulcc, dec("0.5"))
        .set(k::scena, dec("50"))
        .set(k::skupina, Int{9})
        .store();
  cuszakazka order(shop.host.context);
  BillArguments arguments;
  arguments.tcCzak = "ZA000001";
  rekapitu_run(order, arguments);
  const std::vector<Row> rows = shop.bill_rows();
  auto line = std::find_if(rows.begin(), rows.end(), [](const Row& r) { return r[b::kod] == 6 && r[b::nadpis] == 0; });
  ASSERT_NE(line, rows.end());
  const Row& item = *line;
  for (const auto& [field, expected] : std::vector<std::pair<const Field<Text>*, Text>>{{&b::sjkpov, "FILTR"},
                                                                                        {&b::stext1, "Díl FILTR"},
                                                                                        {&b::stext3, "Olejový filtr"},
                                                                                        {&b::cmj, "ks"},
                                                                                        {&b::bpoz, "99"},
                                                                                        {&b::bpol, "A-12"},
                                                                                        {&b::dodavatel, "DOD1"},
                                                                                        {&b::srabsk, "R3"},
                                                                                        {&b::ctext, ""},
                                                                                        {&b::paket, ""}}) {
    SCOPED_TRACE(field->name);
    EXPECT_EQ(item[*field], expected);
  }
  for (const auto& [field, expected] : std::vector<std::pair<const Field<Int>*, Int>>{
           {&b::sklad_id, 1}, {&b::id, 501}, {&b::skupina, 9}, {&b::vyr_id, 44}, {&b::typdph, 0}}) {
    SCOPED_TRACE(field->name);
    EXPECT_EQ(item[*field], expected);
  }
  EXPECT_EQ(item[b::spocet], dec("4"));
  EXPECT_EQ(item[b::ccena], dec("160"));  // 2 x 80 x 0.5, twice
  EXPECT_EQ(item[b::cenavcdph], dec("193.6"));
  EXPECT_EQ(item[b::scena_mnoz], dec("200"));  // 50 x 2, twice
  EXPECT_EQ(item[b::bsazba], dec("100"));
  EXPECT_EQ(item[b::bsleva], dec("20"));
  EXPECT_EQ(item[b::cdph], dec("21"));
  EXPECT_EQ(item[b::kulc], dec("0.5"));
  EXPECT_TRUE(item[b::bskut].is_zero());
  // After the line come its names and then its share.
  ASSERT_GE(rows.end() - line, 3);
  EXPECT_EQ(line[1][b::nadpis], 9);
  EXPECT_EQ(line[1][b::stext1], "Díl FILTR");
  EXPECT_EQ(line[1][b::ctext], "");
  EXPECT_EQ(line[2][b::ctext], shop.host.texts.PS("QOR109") + "50%");
  // The work line keeps what the bill line leaves out.
  const std::optional<Row> work = shop.session.find("REKAPISK")->first(rekapisk::SJKPOV, Text("FILTR"));
  ASSERT_TRUE(work.has_value());
  EXPECT_EQ((*work)[b::bskut], dec("50"));
  EXPECT_EQ((*work)[b::typdph], 1);
  EXPECT_EQ((*work)[b::ctext], shop.host.texts.PS("QOR109") + "50%");
}

// Every column of every grouped line, as the host sees it, is the same whether the bill's tables
// are the bill's own or tables the host opened with a field of its own beside the bill's: a host
// table of other fields gets each column written in turn, the bill's own a copy of the group's
// first work line. Groups of two lines, a share with its text, a package, a VAT type, headings
// by warehouse and a part with its card's columns.
TEST(GroupedMaterial, HostTablesOfOtherFieldsGetTheSameLines) {
  static constexpr Field<Text> poznamka{"poznamka", 20};
  static const std::vector<FieldInfo> host_fields = [] {
    std::vector<FieldInfo> fields(std::begin(b::fields), std::end(b::fields));
    fields.push_back(poznamka);
    return fields;
  }();
  auto bill_of = [](bool host_tables) {
    StockWorkshop shop;
    shop.setting(zakazky::z_flags, Int{1} << 16);
    shop.setting(zakazky::z_tvydskl, 1);
    shop.taxable_order("ZA000001").store();
    shop.warehouse(1, "Hlavní sklad");
    RowBuilder(*shop.cards)
        .set(sklad::poloz_id, Int{7})
        .set(sklad::smisto, "A-12")
        .set(sklad::srabsk, "R3")
        .set(sklad::spopis, "Olejový filtr")
        .set(sklad::dodavatel, "DOD1")
        .set(sklad::vyr_id, Int{44})
        .store();
    for (Int id : {501, 502})
      shop.issue("ZA000001", id, 1, "FILTR", "2", "80", "100", "20")
          .set(k::poloz_id, Int{7})
          .set(k::kulcc, dec("0.5"))
          .set(k::scena, dec("50"))
          .set(k::skupina, Int{9})
          .store();
    shop.issue("ZA000001", 503, 1, "OLEJ", "1", "100", "100").set(k::paket, "P1").store();
    shop.issue("ZA000001", 504, 2, "OLEJ", "3", "33.33", "33.33").set(k::typdph, Int{2}).store();
    if (host_tables) {
      const TableDef def{"REKAPITU", host_fields};
      shop.session.create_cursor("REKAPITU", def);
      shop.session.create_cursor("REKAPIPA", def);
    }
    cuszakazka order(shop.host.context);
    BillArguments arguments;
    arguments.tcCzak = "ZA000001";
    rekapitu_run(order, arguments);
    std::vector<std::string> rows;
    for (const char* table : {"REKAPITU", "REKAPIPA"}) {
      EXPECT_EQ(shop.session.find(table)->has(poznamka), host_tables) << table;
      for (const Row& row : shop.session.find(table)->all()) {
        std::string columns = fmt::format("{} {}:", table, row.recno());
        for (const FieldInfo& field : b::fields) columns += " " + row.value(field.name).to_string();
        rows.push_back(std::move(columns));
      }
    }
    return rows;
  };
  const std::vector<std::string> own = bill_of(false);
  EXPECT_EQ(own, bill_of(true));
  EXPECT_GE(own.size(), 8u);
}

// Equal parts group only at one rate, and a package keeps its own items: a loose part is never
// swallowed by a package of the same part, while a fixed-price mark is no package.
TEST(GroupedMaterial, PackagesAndRatesKeepTheirLines) {
  StockWorkshop shop;
  shop.setting(zakazky::z_flags, Int{1} << 16);
  shop.taxable_order("ZA000001").store();
  shop.issue("ZA000001", 1, 1, "FILTR", "1", "100", "100").set(k::paket, "P1").store();
  shop.issue("ZA000001", 2, 1, "FILTR", "2", "100", "100").store();
  shop.issue("ZA000001", 3, 1, "FILTR", "4", "100", "100").set(k::paket, "PEVNA_CENA").store();
  shop.issue("ZA000001", 4, 1, "FILTR", "8", "100", "100").set(k::typdph, Int{2}).store();
  cuszakazka order(shop.host.context);
  BillArguments arguments;
  arguments.tcCzak = "ZA000001";
  rekapitu_run(order, arguments);
  std::vector<std::pair<Decimal, Decimal>> lines;  // quantity and rate
  Decimal subtotal;
  for (const Row& row : shop.bill_rows()) {
    if (row[b::kod] == 6 && row[b::nadpis] == 0) lines.emplace_back(row[b::spocet], row[b::cdph]);
    if (row[b::kod] == 6 && row[b::nadpis] == 4) subtotal = row[b::ccena];
  }
  EXPECT_EQ(lines, (std::vector<std::pair<Decimal, Decimal>>{{dec("6"), dec("21")}, {dec("8"), dec("12")}}));
  std::vector<Row> packages;
  for (const Row& row : shop.session.find("REKAPIPA")->all()) packages.push_back(row);
  ASSERT_EQ(packages.size(), 1u);
  EXPECT_EQ(packages[0][b::spocet], dec("1"));
  EXPECT_EQ(packages[0][b::paket], "P1");
  EXPECT_EQ(packages[0][b::kod], 13);    // the package section
  EXPECT_EQ(packages[0][b::nadpis], 6);  // of an item from the issued material
  EXPECT_EQ(subtotal, dec("1400"));      // 1500 of material less the package's 100
}

// A Slovak order billed by a cash document takes its VAT per item: two items of 0.07 carry 0.01
// each, where their class would carry 0.028 -> 0.03.
TEST(SlovakMaterial, VatPerItemOnACashDocument) {
  StockWorkshop shop;
  shop.host.tc.iNarodSpec = national_variant::slovak;
  shop.taxable_order("ZA000001")
      .set(aozak::asazdph1, dec("20"))
      .set(aozak::adatfa, Date::ymd(2024, 3, 20))
      .set(aozak::uct_objekt, Int{2})
      .set(aozak::azaokr, Int{1})  // invoiced, rounded to tenths
      .store();
  shop.issue("ZA000001", 101, 1, "SROUB", "1", "0.07", "0.07").store();
  shop.issue("ZA000001", 102, 1, "MATICE", "1", "0.07", "0.07").store();
  cuszakazka order(shop.host.context);
  BillArguments arguments;
  arguments.tcCzak = "ZA000001";
  rekapitu_run(order, arguments);
  const BillTotals& t = order.s.order.totals;
  // 0.07 x 1.2 = 0.084 -> 0.08 gross, 0.0667 net: each bills 0.07 with 0.014 -> 0.01 of VAT.
  EXPECT_EQ(t.mate.posleve_of(VatClass::basic), dec("0.14"));
  EXPECT_EQ(t.mate.dan_of(VatClass::basic), dec("0.02"));
  EXPECT_EQ(t.zaro.dan_of(VatClass::basic), dec("0.02"));
  EXPECT_EQ(t.koncova_cena, dec("0.2"));  // 0.16 to tenths, by the stored mode
  std::vector<Decimal> prices;
  for (const Row& row : shop.session.find("c_skarty")->all()) prices.push_back(row[k::skcenac]);
  EXPECT_EQ(prices, (std::vector<Decimal>{dec("0.0667"), dec("0.0667")}));
  EXPECT_FALSE(order.s.host.lDph_polozkove);  // the run leaves the switch to the host form
}

// A bill given a blank order number loads the order aozak stands on, and takes the cash
// rounding mode from that order's stored row, as its own number finds it.
TEST(SlovakMaterial, BillOfTheOrderAozakStandsOnTakesItsStoredRoundingMode) {
  StockWorkshop shop;
  shop.host.tc.iNarodSpec = national_variant::slovak;
  const Row stored = shop.taxable_order("ZA000001")
                         .set(aozak::asazdph1, dec("20"))
                         .set(aozak::adatfa, Date::ymd(2024, 3, 20))
                         .set(aozak::uct_objekt, Int{2})
                         .set(aozak::azaokr, Int{1})  // invoiced, rounded to tenths
                         .store();
  shop.issue("ZA000001", 101, 1, "SROUB", "1", "0.07", "0.07").store();
  shop.issue("ZA000001", 102, 1, "MATICE", "1", "0.07", "0.07").store();
  shop.aozak->go(stored.recno());
  cuszakazka order(shop.host.context);
  BillArguments arguments;
  arguments.tcCzak = "";
  rekapitu_run(order, arguments);
  EXPECT_EQ(order.s.order.czak, "ZA000001");
  EXPECT_EQ(order.s.order.header.zak_zaokr, 1);  // invoiced: its stored mode, not the form's
}

}  // namespace
}  // namespace dilna::testing
