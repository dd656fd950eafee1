// What the popup list tells the user besides the amounts: the line it stands on again after
// the next bill, the state of a purchase-order line, movements on an issue slip not yet
// closed, and the final price in the second currency.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "application/app.h"
#include "job_order/bill/bill_tables.h"
#include "job_order/bill/rekapitu.h"
#include "job_order/cuszakazka.h"
#include "schema/settings.h"
#include "schema/warehouses.h"
#include "support/stock_workshop.h"

namespace dilna::testing {
namespace {

namespace k = skarty;
namespace p = c_polozky;

Decimal dec(const char* text) { return Decimal::from_text(text); }

// An active form that keeps whatever popup line it is told to remember.
class RememberingForm final : public ActiveForm {
 public:
  Value remembered;
  Value c_polozky_id() const override { return remembered; }
  void set_c_polozky_id(Int id) override {
    if (remembered.is<Int>()) remembered = Value(id);
  }
};

class PopupMarks : public ::testing::Test {
 protected:
  PopupMarks() { shop.taxable_order("ZA000001").store(); }
  void bill() {
    BillArguments arguments;
    arguments.tcCzak = "ZA000001";
    rekapitu_run(order, arguments);
  }
  std::vector<Row> popup(const char* section) {
    std::vector<Row> rows;
    for (const Row& row : shop.session.find("c_polozky")->all())
      if (row[p::c_typ] == section) rows.push_back(row);
    return rows;
  }
  Table& create(const char* name, const TableDef& layout) {
    return shop.session.create(shop.host.folder.path() / "inst/data/sklady" / name, layout);
  }

  StockWorkshop shop;
  cuszakazka order{shop.host.context};
};

// The user stands on a labour line; the next bill learns its id and stands on it again. A form
// that remembers another line already, or a section letter, keeps it.
TEST_F(PopupMarks, NextBillStandsOnTheLineTheUserStoodOn) {
  shop.position("ZA000001", "A100").set(aopozice::id, Int{11}).set(aopozice::bvyx, dec("1")).store();
  shop.position("ZA000001", "B200").set(aopozice::id, Int{12}).set(aopozice::bvyx, dec("1")).store();
  struct Case {
    Value remembered;
    Value after;
  };
  const Case cases[] = {
      {Value(Int{0}), Value(Int{12})}, {Value(Int{11}), Value(Int{11})}, {Value(Text("S")), Value(Text("S"))}};
  for (const Case& c : cases) {
    RememberingForm form;
    order.active = &form;
    form.remembered = Value(Int{0});
    bill();
    Table& list = *shop.session.find("c_polozky");
    list.go_top();
    while (!list.eof() && list.current()[p::c_id] != 12) list.skip();
    ASSERT_FALSE(list.eof());
    form.remembered = c.remembered;
    bill();
    EXPECT_EQ(form.remembered.get_if<Int>() ? *form.remembered.get_if<Int>() : -1,
              c.after.get_if<Int>() ? *c.after.get_if<Int>() : -1);
    EXPECT_EQ(text_of(form.remembered), text_of(c.after));
  }
  // Standing on a heading (id 0) teaches the form nothing.
  RememberingForm form;
  order.active = &form;
  form.remembered = Value(Int{0});
  bill();
  bill();
  ASSERT_TRUE(form.remembered.is<Int>());
  EXPECT_EQ(form.remembered.get<Int>(), 0);
}

// A purchase-order line shows its state code with the text the state list gives for the
// warehouse's brand and the warehouse; a code the list lacks stands alone.
TEST_F(PopupMarks, PurchaseOrderLineShowsItsState) {
  Table& states = create("objederr", objederr::table);
  auto state = [&](Int brand, Int warehouse, const Text& code, const Text& text) {
    Row row = states.append();
    states.set(row, objederr::znacka_id, brand);
    states.set(row, objederr::sklad_id, warehouse);
    states.set(row, objederr::kod_stav, code);
    states.set(row, objederr::texx2, text);
  };
  Row warehouse = shop.warehouses->append();
  shop.warehouses->set(warehouse, sklady::sklad_id, Int{1});
  shop.warehouses->set(warehouse, sklady::znacka_id, Int{3});
  state(4, 1, "OK", "Jiná značka");
  state(3, 2, "OK", "Jiný sklad");
  state(3, 1, "OK", "Potvrzeno dodavatelem");
  shop.order_line("ZA000001", 21, "A", "1", "10").set(skobjed::kod_stav, "OK").store();
  shop.order_line("ZA000001", 22, "B", "1", "10").set(skobjed::kod_stav, "X9").store();
  bill();
  std::vector<Text> second_lines;
  for (const Row& row : popup("O"))
    if (row[p::c_radek] == 5 || row[p::c_radek] == 6) second_lines.push_back(row[p::c_prompt]);
  ASSERT_EQ(second_lines.size(), 4u);
  // Four blanks, the state in 19 characters (cut), then the empty second name; the table keeps
  // no trailing blanks.
  EXPECT_EQ(second_lines[1], "    OK - Potvrzeno doda");
  EXPECT_EQ(second_lines[3], "    X9");
}

// Rows of a movement whose issue slip is not yet closed take the alternative foreground of
// their style (red); a closed slip or no slip keeps the normal one (black). The share row
// under a movement stays normal.
TEST_F(PopupMarks, MovementOnAnOpenSlipStandsOut) {
  Table& slips = create("skzakvyd", skzakvyd::table);
  auto slip = [&](const Text& number, Int closed) {
    Row row = slips.append();
    slips.set(row, skzakvyd::cvyd, number);
    slips.set(row, skzakvyd::auzav, closed);
  };
  slip("V1", 0);
  slip("V2", 1);
  shop.issue("ZA000001", 101, 1, "A", "1", "10", "10").set(k::cvyd, "V1").set(k::kulcc, dec("0.5")).store();
  shop.issue("ZA000001", 102, 1, "B", "1", "10", "10").set(k::cvyd, "V2").store();
  shop.issue("ZA000001", 103, 1, "C", "1", "10", "10").store();
  bill();
  std::map<Int, std::vector<Int>> colours;
  for (const Row& row : popup("S"))
    if (row[p::c_id] != 0) colours[row[p::c_id]].push_back(row[p::c_fcolor]);
  const Int red = rgb(255, 0, 0), black = rgb(0, 0, 0);
  EXPECT_EQ(colours[101], (std::vector<Int>{red, red, black}));
  EXPECT_EQ(colours[102], (std::vector<Int>{black, black}));
  EXPECT_EQ(colours[103], (std::vector<Int>{black, black}));
}

// A history bill of another order carries that order's material totals on its subtotal rows, as
// its popup list does: 2 pieces at 100 less 10 % are 200 before, 20 discount, 180 after.
TEST_F(PopupMarks, HistoryBillSubtotalsTheHistoryOrder) {
  shop.setting(zakazky::z_tiskslkc, 1);
  shop.issue("ZA000001", 101, 1, "A", "2", "90", "100", "10").store();
  BillArguments arguments;
  arguments.tcCzak = "ZA000001";
  arguments.tiAkce = bill_action::history;
  rekapitu_run(order, arguments);
  EXPECT_EQ(order.s.bill.hmate.posleve, dec("180"));
  std::map<Int, Decimal> subtotal;
  for (const Row& row : shop.bill_rows())
    if (row[rekapitu::kod] == 6 && (row[rekapitu::nadpis] == 4 || row[rekapitu::nadpis] == 6))
      subtotal[row[rekapitu::nadpis]] = row[rekapitu::ccena];
  EXPECT_EQ(subtotal[4], dec("180"));
  EXPECT_EQ(subtotal[6], dec("20"));
}

// The second-currency display: a switched-on display gives its rate caption at construction and
// the final price as text after each bill; a display switched off leaves the text as it was.
class EuroDisplay final : public SecondCurrencyService {
 public:
  int state = 1;
  int n_Stav() const override { return state; }
  Text napis(int) const override { return "1 EUR = 25 Kč"; }
  Text y2c(const Decimal& amount) const override {
    return (amount / 25).rounded(2, Rounding::half_away_from_zero).to_string(2) + " EUR";
  }
};

TEST_F(PopupMarks, FinalPriceInTheSecondCurrency) {
  EuroDisplay display;
  shop.host.tc.op_knm2e = true;
  shop.host.tc.op_knm2e_display = &display;
  // One flat position of 1,000 Kč at 21 %: 1,210 Kč, 48.40 EUR.
  shop.position("ZA000001", "A100")
      .set(aopozice::bkods, Int{98})
      .set(aopozice::bvyx, dec("1"))
      .set(aopozice::bnh, dec("1"))
      .set(aopozice::bscnc, dec("1000"))
      .set(aopozice::bkcnc, dec("1000"))
      .store();
  cuszakazka shown(shop.host.context);
  EXPECT_EQ(shown.s.oknm2e.cKurz, "1 EUR = 25 Kč");
  BillArguments arguments;
  arguments.tcCzak = "ZA000001";
  rekapitu_run(shown, arguments);
  ASSERT_EQ(shown.s.order.totals.koncova_cena, dec("1210"));
  EXPECT_EQ(shown.s.oknm2e.cCastka, "48.40 EUR");

  display.state = 0;
  shown.s.oknm2e.cCastka = "kept";
  rekapitu_run(shown, arguments);
  EXPECT_EQ(shown.s.oknm2e.cCastka, "kept");
}

// A labour line whose share for the order is 0 shows in the popup list under the host's goApp,
// which lacks the switch; the batch's application object hides it.
TEST_F(PopupMarks, ALineWithoutShareShowsUnlessGoAppHidesIt) {
  shop.position("ZA000001", "A100").set(aopozice::id, Int{11}).set(aopozice::bvyx, dec("1")).store();
  shop.position("ZA000001", "B200")
      .set(aopozice::id, Int{12})
      .set(aopozice::bvyx, dec("1"))
      .set(aopozice::kulcc, dec("0"))
      .store();
  auto listed = [&](Int id) {
    for (const Row& row : shop.session.find("c_polozky")->all())
      if (row[p::c_id] == id) return true;
    return false;
  };
  bill();
  EXPECT_TRUE(listed(11));
  EXPECT_TRUE(listed(12));
  ApplicationObject* host_app = shop.host.context.goApp;
  app batch(shop.host.context);
  if (host_app != nullptr) batch.oObecneNastaveni = host_app->oObecneNastaveni;
  shop.host.context.goApp = &batch;
  bill();
  EXPECT_TRUE(listed(11));
  EXPECT_FALSE(listed(12));
  shop.host.context.goApp = host_app;
}

// A substituted part shows the number it was ordered under: "(", the host's word, a blank, and
// the number with its ")" padded on its own, so that a long number is not cut. A movement's
// suffix pads the number to 20, a reservation's and an order line's to 15.
TEST_F(PopupMarks, OrderedNumberOfASubstitutedPartStandsWhole) {
  const Text ordered = "1K0698151A-XYZ9";  // 15 characters
  Table& links = create("skidro", skidro::table);
  Row link = links.append();
  links.set(link, skidro::id, Int{101});
  links.set(link, skidro::skobjed_id, Int{77});
  shop.order_line("ZA000009", 77, "A", "1", "10").set(skobjed::sjkpovn, ordered).store();
  shop.issue("ZA000001", 101, 1, "A", "1", "10", "10").set(k::snazed, "druhý").store();
  shop.reservation("ZA000001", 11, "A", "1", "10").set(skrezer::skobjed_id, Int{77}).store();
  bill();
  const Text word = "(" + shop.host.texts.PS("QOR30726") + " ";
  const std::vector<Row> issued = popup("S");
  const auto movement = std::find_if(issued.begin(), issued.end(), [](const Row& r) { return r[p::c_id] == 101; });
  ASSERT_NE(movement, issued.end());
  const Row& movement_names = *(movement + 1);
  EXPECT_EQ(movement_names[p::c_prompt],
            text::repeat(" ", 16) + text::padded("Díl A", 15) + " " + text::padded("druhý", 15) + word + ordered + ")");
  const std::vector<Row> reserved = popup("R");
  const auto reservation =
      std::find_if(reserved.begin(), reserved.end(), [](const Row& r) { return r[p::c_id] == 11; });
  ASSERT_NE(reservation, reserved.end());
  const Row& reservation_names = *(reservation + 1);
  EXPECT_EQ(reservation_names[p::c_prompt],
            text::repeat(" ", 23) + text::padded("", 15) + text::repeat(" ", 9) + word + text::left(ordered + ")", 15));
}

// A popup list the host made itself is filled as it stands: a field that its layout lacks, or
// holds as another kind, fails the bill even where every line leaves it blank, as it does where
// a line fills it.
TEST_F(PopupMarks, AHostsPopupListThatDiffersFromTheLayoutFailsTheBill) {
  shop.position("ZA000001", "A100").set(aopozice::bvyx, dec("1")).store();
  static constexpr Field<Int> marks_as_number{"c_ident", 10};
  static constexpr Field<Text> absent_as_text{"c_neprist", 1};
  constexpr int wrong_kind = 9;  // a value of the wrong kind for the field
  struct Case {
    std::string_view field;
    std::optional<FieldInfo> instead;  // none: the field is left out
    int error;
  };
  const Case cases[] = {{p::c_ident.name, std::nullopt, error_number::field_missing},
                        {p::c_ident.name, marks_as_number, wrong_kind},
                        {p::c_neprist.name, std::nullopt, error_number::field_missing},
                        {p::c_neprist.name, absent_as_text, wrong_kind}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + (c.instead ? " of another kind" : " left out"));
    std::vector<FieldInfo> fields;
    for (const FieldInfo& f : p::fields)
      if (f.name != c.field)
        fields.push_back(f);
      else if (c.instead)
        fields.push_back(*c.instead);
    shop.session.close("c_polozky");
    shop.session.create_cursor("c_polozky", TableDef{.name = "c_polozky", .fields = fields});
    try {
      bill();
      ADD_FAILURE() << "the bill filled a popup list that cannot hold its lines";
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), c.error);
    }
  }
}

}  // namespace
}  // namespace dilna::testing
