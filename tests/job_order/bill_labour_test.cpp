// Labour positions on the final bill, worked out by hand: amounts per VAT class, the bill lines
// in their order, shared positions, the negative bill and merged positions.
#include <gtest/gtest.h>

#include "job_order/bill/rekapitu.h"
#include "job_order/cuszakazka.h"
#include "schema/settings.h"
#include "support/bill_workshop.h"

namespace dilna::testing {
namespace {

namespace a = aopozice;
namespace b = rekapitu;

Decimal dec(const char* text) { return Decimal::from_text(text); }

// Four positions of one order:
//  A100 ordinary, 2 x 1.5 h, mechanic 3 h at 800 less 10 %: 3 x 800 x 0.9 = 2160.00, class 1
//  B200 flat price 500 at the reduced rate, 1 x 1 h: 1 x 500 / 1 = 500.00, class 2
//  C300 ordinary in "MJ", half of it billed here: 2 h x 0.5 x 1000 = 1000.00, class 1
//  D400 time at rate of VAT type 7, 1.5 x 1 h at 333.33: 499.995 -> 500.00, class 1
class LabourOnTheBill : public ::testing::Test {
 protected:
  LabourOnTheBill() {
    shop.taxable_order("ZA000001").store();
    shop.position("ZA000001", "A100")
        .set(a::id, Int{11})
        .set(a::bvyx, dec("2"))
        .set(a::bnh, dec("1.5"))
        .set(a::bskut, dec("3"))
        .set(a::bskut1, dec("3"))
        .set(a::bcmech1, Int{7})
        .set(a::bmj, "h")
        .set(a::bhodc, dec("800"))
        .set(a::bscnc, dec("2400"))
        .set(a::bkcnc, dec("2160"))
        .set(a::bslevc, dec("10"))
        .set(a::btext1, "Výměna oleje")
        .store();
    shop.position("ZA000001", "D400")
        .set(a::id, Int{14})
        .set(a::bkods, Int{99})
        .set(a::bvyx, dec("1.5"))
        .set(a::bnh, dec("1"))
        .set(a::bmj, "h")
        .set(a::bhodc, dec("333.33"))
        .set(a::bscnc, dec("500"))
        .set(a::bkcnc, dec("500"))
        .set(a::typdph, Int{7})
        .store();
    shop.position("ZA000001", "C300")
        .set(a::id, Int{13})
        .set(a::bvyx, dec("1"))
        .set(a::bnh, dec("2"))
        .set(a::bskut, dec("2"))
        .set(a::bskut1, dec("1"))
        .set(a::bskut2, dec("1"))
        .set(a::bmj, "MJ")
        .set(a::bhodc, dec("1000"))
        .set(a::bscnc, dec("2000"))
        .set(a::bkcnc, dec("2000"))
        .set(a::kulcc, dec("0.5"))
        .set(a::kulc2, dec("0.5"))
        .set(a::btext1, "Diagnostika")
        .store();
    shop.position("ZA000001", "B200")
        .set(a::id, Int{12})
        .set(a::bkods, Int{98})
        .set(a::bvyx, dec("1"))
        .set(a::bnh, dec("1"))
        .set(a::bmj, "ks")
        .set(a::bscnc, dec("500"))
        .set(a::bkcnc, dec("500"))
        .set(a::typdph, Int{2})
        .store();
  }

  void bill(int action) {
    BillArguments arguments;
    arguments.tcCzak = "ZA000001";
    arguments.tiAkce = action;
    arguments.tcCzak_slots[1] = "ZA000009";
    rekapitu_run(order, arguments);
  }

  BillWorkshop shop;
  cuszakazka order{shop.host.context};
};

TEST_F(LabourOnTheBill, TotalsPerVatClass) {
  bill(bill_action::complete);
  BillTotals& t = order.s.order.totals;
  EXPECT_EQ(t.prac.zakl_of(VatClass::basic), dec("3900"));  // 2400 + 1000 + 500
  EXPECT_EQ(t.prac.sleva_of(VatClass::basic), dec("240"));
  EXPECT_EQ(t.prac.posleve_of(VatClass::basic), dec("3660"));  // the type-7 line counts as type 1
  EXPECT_EQ(t.prac.posleve_of(VatClass::reduced), dec("500"));
  EXPECT_EQ(t.prac.posleve_of(VatClass::none), dec("0"));
  EXPECT_EQ(t.prac.predslevou, dec("4400"));
  EXPECT_EQ(t.prac.sleva_sum, dec("240"));
  EXPECT_EQ(t.prac.posleve_sum, dec("4160"));
  EXPECT_EQ(t.prac.dan_of(VatClass::basic), dec("768.6"));
  EXPECT_EQ(t.prac.dan_of(VatClass::reduced), dec("60"));
  EXPECT_EQ(t.prac.dan_sum, dec("828.6"));
  EXPECT_EQ(t.prac_mj, dec("1000"));
  EXPECT_EQ(order.s.bill.iPocetPozici, 4);
}

TEST_F(LabourOnTheBill, BillLinesInCodeOrderWithTextsAndSubtotal) {
  bill(bill_action::complete);
  std::vector<Row> rows;  // the order has no texts: its text section is only a closing row
  for (const Row& row : shop.bill_rows())
    if (row[b::kod] != 1) rows.push_back(row);
  const Text& symbol = shop.host.tc.ccurrency_symbol;
  struct Expected {
    Int kod, nadpis;
    Text bpol, ctext;
    Decimal ccena, cenavcdph;
  };
  const Text share_text = shop.host.texts.PS("QOR73") + "50%";
  const std::vector<Expected> expected = {
      {3, 1, "", shop.host.texts.PS("QOR74"), {}, {}},
      {3, 2, text::left(shop.host.texts.PS("QOR75"), 10), "", {}, {}},
      {3, 0, "A100", "", dec("2160"), dec("2613.6")},
      {3, 9, "", "Výměna oleje", {}, {}},
      {3, 0, "B200", "", dec("500"), dec("560")},
      {3, 9, "", "˙", {}, {}},
      {3, 0, "C300", "", dec("1000"), dec("1210")},
      {3, 9, "", "Diagnostika", {}, {}},
      {3, 9, "", share_text, {}, {}},
      {3, 0, "D400", "", dec("500"), dec("605")},
      {3, 9, "", "˙", {}, {}},
      {3, 3, "", "", {}, {}},
      {3, 4, "", "", dec("4160"), {}},  // the printed amounts: 2160 + 500 + 1000 + 500
      {14, 14, "", "", {}, {}},
  };
  ASSERT_EQ(rows.size(), expected.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i][b::kod], expected[i].kod);
    EXPECT_EQ(rows[i][b::nadpis], expected[i].nadpis);
    EXPECT_EQ(rows[i][b::bpol], expected[i].bpol);
    EXPECT_EQ(rows[i][b::ctext], expected[i].ctext);
    EXPECT_EQ(rows[i][b::ccena], expected[i].ccena);
    EXPECT_EQ(rows[i][b::cenavcdph], expected[i].cenavcdph);
  }
  EXPECT_EQ(rows[2][b::btext], "     2.000 x   3.00 h   á  800.00" + symbol + "/h");
  EXPECT_EQ(rows[2][b::bpoz], "0");
  EXPECT_EQ(rows[2][b::bsleva], dec("10"));
  EXPECT_EQ(rows[4][b::bpoz], "98");
  EXPECT_EQ(rows[4][b::btext], "     1.000");
  EXPECT_EQ(rows[6][b::kulc], dec("0.5"));
  EXPECT_EQ(rows[9][b::bpoz], "99");
  EXPECT_EQ(rows[9][b::cdph], dec("21"));
  EXPECT_EQ(rows[9][b::btext], text::repeat(" ", 13) + " 333.33" + symbol + "/h         1.5 h");
}

TEST_F(LabourOnTheBill, NegativeBillTurnsSharesAndAmounts) {
  bill(bill_action::negative);
  BillTotals& t = order.s.order.totals;
  EXPECT_EQ(t.prac.posleve_of(VatClass::basic), dec("-3660"));
  EXPECT_EQ(t.prac.sleva_of(VatClass::basic), dec("-240"));
  EXPECT_EQ(t.prac.posleve_sum, dec("-4160"));
  std::vector<Row> rows;
  for (const Row& row : shop.bill_rows())
    if (row[b::kod] == 3) rows.push_back(row);
  EXPECT_EQ(rows[2][b::ccena], dec("-2160"));
  EXPECT_EQ(rows[2][b::kulc], dec("-1"));
  EXPECT_EQ(rows[8][b::ctext], shop.host.texts.PS("QOR73") + "-50%");
}

TEST_F(LabourOnTheBill, PopupListShowsEachPositionWithItsShare) {
  bill(bill_action::complete);
  std::vector<Row> popup;
  for (const Row& row : shop.session.find("c_polozky")->all())
    if (row[c_polozky::c_typ] == "P") popup.push_back(row);
  // Title, captions; A100 two rows; B200 two; C300 two and its share; D400 two; empty, total, rule.
  ASSERT_EQ(popup.size(), 14u);
  EXPECT_EQ(popup[2][c_polozky::c_id], 11);
  // The first position takes the even style 6, the next one 5.
  EXPECT_EQ(popup[2][c_polozky::c_radek], 6);
  EXPECT_EQ(popup[3][c_polozky::c_radek], 6);
  EXPECT_EQ(popup[4][c_polozky::c_radek], 5);
  EXPECT_EQ(popup[8][c_polozky::c_prompt], shop.host.texts.PS("QOR72") + "50%  (ZA000009: 50%)");
  EXPECT_EQ(popup[13][c_polozky::c_prompt], text::repeat("—", 93));
  // A100: 2.000 units of 1.5 norm hours, at 21 %, less 10 %, 2160.00, mechanic 7.
  EXPECT_EQ(popup[2][c_polozky::c_prompt], "  A100        " + text::repeat(" ", 14) +
                                               "    2.000      1.5 h   21.00%  10.00%" + "    2160.00" +
                                               shop.host.tc.ccurrency_symbol + "     7");
  EXPECT_EQ(popup[12][c_polozky::c_prompt],
            shop.host.texts.PS("QOR83") + "   4160.00 " + shop.host.tc.ccurrency_symbol);
}

// Norm hours keep their three decimals: 2 units of 1.125 h at 1000 without mechanics' times bill
// 2.25 h x 1000 = 2250.00, and the popup shows 1.125 as it stands.
TEST(NormHours, ThreeDecimalsAreBilledAndShown) {
  BillWorkshop shop;
  shop.taxable_order("ZA000004").store();
  shop.position("ZA000004", "N1")
      .set(a::id, Int{41})
      .set(a::bvyx, dec("2"))
      .set(a::bnh, dec("1.125"))
      .set(a::bmj, "h")
      .set(a::bhodc, dec("1000"))
      .store();
  cuszakazka order(shop.host.context);
  BillArguments arguments;
  arguments.tcCzak = "ZA000004";
  rekapitu_run(order, arguments);
  EXPECT_EQ(order.s.order.totals.prac.posleve_sum, dec("2250"));
  std::vector<Text> popup;
  for (const Row& row : shop.session.find("c_polozky")->all())
    if (row[c_polozky::c_id] == 41) popup.push_back(row[c_polozky::c_prompt]);
  ASSERT_FALSE(popup.empty());
  EXPECT_NE(popup[0].find("    2.000    1.125 h "), Text::npos) << popup[0];
}

// Equal positions make one line with their quantities and prices summed; a position of another
// VAT type stays apart.
TEST(MergedPositions, EqualPositionsMakeOneLine) {
  BillWorkshop shop;
  shop.setting(zakazky::z_flags, Int{1});
  shop.taxable_order("ZA000002").store();
  auto position = [&](Int id, Int mechanic, Int vat_type, const char* mj) {
    shop.position("ZA000002", "M1")
        .set(a::id, id)
        .set(a::bvyx, dec("1"))
        .set(a::bnh, dec("0.5"))
        .set(a::bskut, dec("0.5"))
        .set(a::bcmech1, mechanic)
        .set(a::bmj, mj)
        .set(a::bhodc, dec("900"))
        .set(a::bscnc, dec("450"))
        .set(a::bkcnc, dec("450"))
        .set(a::typdph, vat_type)
        .set(a::btext1, "Seřízení")
        .store();
  };
  position(21, 7, 1, "h");
  position(22, 8, 1, "H");  // differs only in the capitals of the unit
  position(23, 7, 2, "h");  // another VAT type
  cuszakazka order(shop.host.context);
  BillArguments arguments;
  arguments.tcCzak = "ZA000002";
  rekapitu_run(order, arguments);
  std::vector<Row> lines;
  for (const Row& row : shop.bill_rows())
    if (row[b::kod] == 3 && row[b::nadpis] == 0) lines.push_back(row);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0][b::ccena], dec("900"));
  EXPECT_EQ(lines[0][b::id], 21);
  EXPECT_EQ(lines[0][b::bcmech1], 7);
  EXPECT_EQ(lines[0][b::cdph], dec("21"));
  EXPECT_EQ(lines[0][b::btext], "     2.000 x   0.50 h   á  900.00" + shop.host.tc.ccurrency_symbol + "/h");
  EXPECT_EQ(lines[1][b::ccena], dec("450"));
  EXPECT_EQ(lines[1][b::cdph], dec("12"));
  // The totals stay one per position: 3 x 0.5 h x 900.
  EXPECT_EQ(order.s.order.totals.prac.posleve_sum, dec("1350"));
}

// A derived order bills the parent's positions shared with its slot, at the slot's prices; a
// slot character other than "1" to "6" takes none of them.
TEST(SharedPositions, DerivedOrderBillsTheParentsShareOfItsSlot) {
  BillWorkshop shop;
  shop.taxable_order("ZA000003").store();
  shop.taxable_order("ZP000001").store();
  shop.position("ZP000001", "S1")
      .set(a::id, Int{31})
      .set(a::bvyx, dec("1"))
      .set(a::bnh, dec("2"))
      .set(a::bskut1, dec("2"))
      .set(a::bmj, "h")
      .set(a::kulcc, dec("0.5"))
      .set(a::kulc2, dec("0.5"))
      .set(a::bhodc, dec("700"))
      .set(a::bhod2, dec("500"))
      .set(a::bscn2, dec("1000"))
      .set(a::bkcn2, dec("1000"))
      .store();
  struct Case {
    const char* slot;
    Decimal labour;
    std::size_t lines;
  };
  for (const Case& c : {Case{"2", dec("500"), 1}, Case{"X", dec("0"), 0}, Case{"2' OR 1", dec("0"), 0}}) {
    SCOPED_TRACE(c.slot);
    cuszakazka order(shop.host.context);
    BillArguments arguments;
    arguments.tcCzak = "ZA000003";
    arguments.tcCzakR = "ZP000001";
    arguments.tcTypVRodici = c.slot;
    rekapitu_run(order, arguments);
    EXPECT_EQ(order.s.order.totals.prac.posleve_sum, c.labour);  // 2 h x 0.5 x 500
    std::vector<Row> lines;
    for (const Row& row : shop.bill_rows())
      if (row[b::kod] == 3 && row[b::nadpis] == 0) lines.push_back(row);
    ASSERT_EQ(lines.size(), c.lines);
    if (c.lines == 0) continue;
    EXPECT_EQ(lines[0][b::ccena], dec("500"));  // bkcn2 x kulc2
    EXPECT_EQ(lines[0][b::bsazba], dec("500"));
    std::vector<Row> popup;
    for (const Row& row : shop.session.find("c_polozky")->all())
      if (row[c_polozky::c_typ] == "P") popup.push_back(row);
    EXPECT_EQ(popup[2][c_polozky::c_ident], "R");
    EXPECT_EQ(popup[4][c_polozky::c_prompt], shop.host.texts.PS("QOR72") + "50%  (ZP000001: 50%)");
  }
}

}  // namespace
}  // namespace dilna::testing
