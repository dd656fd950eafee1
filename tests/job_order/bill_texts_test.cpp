// The order's texts on the final bill: order texts with their title and ids, the repair
// description whose styles follow every text row, and the EET lines of the billing document.
#include <gtest/gtest.h>

#include "job_order/bill/rekapitu.h"
#include "job_order/bill/texts.h"
#include "job_order/cuszakazka.h"
#include "support/bill_workshop.h"

namespace dilna::testing {
namespace {

namespace b = rekapitu;

TEST(EetLines, CodesCutToTheLineWidthAndTheSaleJoined) {
  EetCodes codes;
  codes.cEET_kod_2 = text::repeat("A", 344);  // a PKP: with its prefix 350 characters
  codes.cEET_rezim = "běžný";
  codes.cEET_pokladna = "P1";
  const std::vector<Text> lines = eet_lines(codes, 93);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "PKP:  " + text::repeat("A", 87));
  EXPECT_EQ(text::length(lines[3]), 71u);
  EXPECT_EQ(lines[4], "Režim:  běžný,  Pokladna:  P1");
  codes = EetCodes{};
  codes.cEET_kod_1 = "0123ABCD";
  codes.cEET_kod_2 = text::repeat("F", 39);
  EXPECT_EQ(eet_lines(codes, 93), (std::vector<Text>{"BKP:  0123ABCD", "FIK:  " + text::repeat("F", 39)}));
}

class TextsOnTheBill : public ::testing::Test {
 protected:
  TextsOnTheBill() {
    const auto root = shop.host.folder.path() / "inst";
    texts = &shop.session.create(root / "data/servis/zakazky/aotext", aotext::table);
    shop.taxable_order("ZA000001").store();
  }
  void text(Int type, const Text& line, Int id) {
    Row row = texts->append();
    texts->set(row, aotext::czak, Text("ZA000001"));
    texts->set(row, aotext::typ_textu, type);
    texts->set(row, aotext::t_poloz, line);
    texts->set(row, aotext::id, id);
  }
  void bill() {
    BillArguments arguments;
    arguments.tcCzak = "ZA000001";
    rekapitu_run(order, arguments);
  }
  std::vector<Row> rows_of(Int kod) {
    std::vector<Row> rows;
    for (const Row& row : shop.bill_rows())
      if (row[b::kod] == kod) rows.push_back(row);
    return rows;
  }

  BillWorkshop shop;
  Table* texts = nullptr;
  cuszakazka order{shop.host.context};
};

TEST_F(TextsOnTheBill, OrderTextsAndRepairDescription) {
  text(1, "Vyměněny brzdové destičky", 71);
  text(0, "Zákazník čeká", 72);
  text(1, "Doporučena výměna kotoučů", 73);
  bill();
  const auto order_texts = rows_of(1);
  ASSERT_EQ(order_texts.size(), 3u);  // title, the text, closing row
  EXPECT_EQ(order_texts[0][b::nadpis], 1);
  EXPECT_EQ(order_texts[1][b::ctext], "Zákazník čeká");
  EXPECT_EQ(order_texts[1][b::id], 72);
  const auto description = rows_of(7);
  ASSERT_EQ(description.size(), 3u);  // title and two lines
  EXPECT_EQ(description[1][b::ctext], "Vyměněny brzdové destičky");
  EXPECT_EQ(description[2][b::ctext], "Doporučena výměna kotoučů");
  EXPECT_EQ(order.s.bill.iPocetRadkuText, 1);
  EXPECT_EQ(order.s.bill.iPocetRadkuPopis, 2);
  std::vector<Int> styles;
  for (const Row& row : shop.session.find("c_polozky")->all())
    if (row[c_polozky::c_typ] == "Z" && row[c_polozky::c_id] != 0) styles.push_back(row[c_polozky::c_radek]);
  EXPECT_EQ(styles, (std::vector<Int>{6, 6}));  // rows of types 1, 0, 1 turn the style three times
}

TEST_F(TextsOnTheBill, OnlyOrderTextsGiveNoDescriptionTitle) {
  text(0, "Zákazník čeká", 72);
  bill();
  EXPECT_TRUE(rows_of(7).empty());
}

}  // namespace
}  // namespace dilna::testing
