// The order's texts on the final bill: order texts with their title and ids, the repair
// description whose styles follow every text row, and the EET lines of the billing document.
#include <gtest/gtest.h>

#include <functional>

#include "application/app_serw.h"
#include "job_order/bill/rekapitu.h"
#include "job_order/bill/texts.h"
#include "job_order/cuszakazka.h"
#include "schema/settings.h"
#include "support/bill_workshop.h"
#include "support/store_faults.h"
#include "tables/installation.h"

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
    texts = shop.texts;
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

// The host holds its texts buffered, and storing the new ids fails: the order text keeps id 0
// on the bill, and the bill is made all the same.
TEST_F(TextsOnTheBill, AnOrderTextWhoseIdCannotBeStoredKeepsItAndTheBillGoesOn) {
  const auto installation = Installation::containing(shop.host.folder.path() / "inst/data/servis/zakazky/aotext");
  struct Case {
    const char* fault;
    std::function<void(Faults&)> set;
  };
  const Case cases[] = {
      {"full disk", [](Faults& f) { f.full_disk_at_commit = true; }},
      {"refused commit", [](Faults& f) { f.fail_commit_of = "data/servis/zakazky/aotext"; }},
  };
  texts->set_buffering(Buffering::table_optimistic);
  for (const Case& c : cases) {
    texts->revert();
    text(0, "Zákazník čeká", 0);
    c.set(faults(*installation));
    EXPECT_NO_THROW(bill()) << c.fault;
    faults(*installation) = Faults{};
    const auto order_texts = rows_of(1);
    ASSERT_EQ(order_texts.size(), 3u) << c.fault;
    EXPECT_EQ(order_texts[1][b::ctext], "Zákazník čeká");
    EXPECT_EQ(order_texts[1][b::id], 0);
    EXPECT_EQ(order.s.bill.iPocetRadkuText, 1);
  }
}

// A brand-005 installation that asks for its brand texts (p_zaktext 0) and an order without
// texts of its own: the brand row's fields fill the section, a long one split after 51 characters.
class BrandTextsOnTheBill : public TextsOnTheBill {
 protected:
  BrandTextsOnTheBill() {
    brand_texts = &shop.session.create_cursor("ZakText005", ZakText005::table);
    Record settings;
    settings.set(nast_znacky::p_zaktext, Int{0});
    full.brands.records["goSet005"] = settings;
    full.oObecneNastaveni = shop.app.oObecneNastaveni;
    shop.host.context.goApp = &full;
    order.s.switches.lZnacka5 = true;
  }
  ~BrandTextsOnTheBill() override { shop.host.context.goApp = &shop.app; }
  void brand_row(const Text& czak, const Text& obj1, const Text& obj3) {
    Row row = brand_texts->append();
    brand_texts->set(row, ZakText005::czak, czak);
    brand_texts->set(row, ZakText005::obj1, obj1);
    brand_texts->set(row, ZakText005::obj3, obj3);
  }
  std::vector<Text> popup_texts() {
    std::vector<Text> lines;
    for (const Row& row : shop.session.find("c_polozky")->all())
      if (row[c_polozky::c_typ] == "T" && (row[c_polozky::c_radek] == 5 || row[c_polozky::c_radek] == 6))
        lines.push_back(text::trim(row[c_polozky::c_prompt]) + "/" + std::to_string(row[c_polozky::c_radek]));
    return lines;
  }

  app_serw full{shop.host.context};
  Table* brand_texts = nullptr;
};

TEST_F(BrandTextsOnTheBill, BrandTextsStandInForMissingOrderTexts) {
  const Text long_text = text::repeat("a", 51) + "ZBYTEK123";  // 60 characters
  brand_row("ZA000001", long_text, text::repeat("b", 51));
  bill();
  EXPECT_TRUE(order.s.order.work.lZakText005);
  const auto rows = rows_of(1);
  ASSERT_EQ(rows.size(), 5u);  // title, 51 + 9 characters of obj1, obj3 whole, closing row
  EXPECT_EQ(rows[0][b::nadpis], 1);
  EXPECT_EQ(rows[1][b::ctext], text::repeat("a", 51));
  EXPECT_EQ(rows[2][b::ctext], "ZBYTEK123");
  EXPECT_EQ(rows[3][b::ctext], text::repeat("b", 51));
  EXPECT_EQ(rows[1][b::id], 0);
  EXPECT_EQ(rows[4][b::ctext], "");
  EXPECT_EQ(order.s.order.work.iPocetZakText, 0);
  EXPECT_EQ(order.s.bill.iPocetRadkuText, 3);
  EXPECT_EQ(popup_texts(),
            (std::vector<Text>{text::repeat("a", 51) + "/5", "ZBYTEK123/6", text::repeat("b", 51) + "/5"}));
}

TEST_F(BrandTextsOnTheBill, OnlyWithoutOrderTextsAndWhenTheSettingsAskForThem) {
  brand_row("ZA000001", "Servisní prohlídka", "");
  text(0, "Zákazník čeká", 72);
  bill();
  EXPECT_FALSE(order.s.order.work.lZakText005);
  EXPECT_EQ(rows_of(1)[1][b::ctext], "Zákazník čeká");

  Row own_text = *texts->first(aotext::CZAK, Text("ZA000001"));
  texts->remove(own_text);
  full.brands.records["goSet005"]->set(nast_znacky::p_zaktext, Int{1});
  bill();
  EXPECT_FALSE(order.s.order.work.lZakText005);
  EXPECT_EQ(rows_of(1).size(), 1u);  // the closing row alone
}

}  // namespace
}  // namespace dilna::testing
