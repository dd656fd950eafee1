// One desk through a week: a receipt, an expense, an advance and the final receipt that deducts
// it, and an invoice paid in two instalments. After every document the desk's running balance,
// the open items, the deposit register and the document's journal are read back from the store.
#include "cash_fixture.h"

namespace dilna::testing {
namespace {

using M = std::map<Text, Decimal>;
Decimal d(const char* text) { return Decimal::from_text(text); }

class CashStory : public CashTest {
 protected:
  // The books after a step: what the desk, the open items and the register hold.
  void expect_books(const std::vector<Line>& desk, const std::vector<Item>& items,
                    const std::vector<Deposit>& deposits) {
    EXPECT_EQ(desk_lines(), desk);
    EXPECT_EQ(open_items(), items);
    EXPECT_EQ(deposit_register(), deposits);
  }

  Text pay(const Date& date, Int invoice, const Decimal& amount) {
    pokladna cash(context);
    CashInputs& in = cash.state.in;
    in._datum = date;
    in._id_aplikace = 106;
    in._id_operace = 0;
    in._pokladna_cis = "211000";
    in._druh_platby = "P";
    in._dan_udaj = "N";
    in._cast_cel = amount;
    in._id_uhraditfa = invoice;
    return written(cash);
  }
};

TEST_F(CashStory, EveryKindOfDocumentKeepsTheBooksRightAfterEachStep) {
  const Int invoice = issued_invoice("FV2400007", d("2000"), d("420"));
  const Item unpaid{"FV2400007", d("2420"), d("0"), ""};

  pokladna receipt(context);
  fill(receipt, Date::ymd(2024, 3, 15), d("1000"), true);
  const Text r1 = written(receipt);
  ASSERT_EQ(r1, "PP2400001");
  expect_books({{r1, 1, d("0"), d("1210")}}, {unpaid}, {});
  EXPECT_EQ(balances(r1), (M{{"211000", d("1210")}, {"343021", d("-210")}, {"602000", d("-1000")}}));

  pokladna expense(context);
  fill(expense, Date::ymd(2024, 3, 15), d("500"), false);
  const Text e1 = written(expense);
  expect_books({{r1, 1, d("0"), d("1210")}, {e1, 2, d("1210"), d("710")}}, {unpaid}, {});
  EXPECT_EQ(balances(e1), (M{{"211000", d("-500")}, {"501000", d("500")}}));

  pokladna advance(context);
  fill(advance, Date::ymd(2024, 3, 16), d("1000"), true);
  advance.state.in._typ_dok = "Z";
  advance.state._polozky[0].costing_order = Text("Z1000001");
  const Text a1 = written(advance);
  const Int advance_id = stored_header(a1).value()[fi_plat::id_doklad];
  const std::vector<Line> after_advance = {
      {r1, 1, d("0"), d("1210")}, {e1, 2, d("1210"), d("710")}, {a1, 1, d("710"), d("1920")}};
  expect_books(after_advance, {unpaid}, {{a1, d("1000"), d("0"), ""}});
  EXPECT_EQ(balances(a1), (M{{"211000", d("1210")}, {"324000", d("-1000")}, {"343021", d("-210")}}));

  // Work of 3000 less the advance's 1000: 2000 + 420 VAT paid at the desk.
  pokladna final_receipt(context);
  fill(final_receipt, Date::ymd(2024, 3, 18), d("3000"), true);
  final_receipt.state._polozky.push_back({.name = Text("Záloha"),
                                          .amount = d("-1000"),
                                          .vat_rate = d("21"),
                                          .plant = Text("1"),
                                          .kind_code = item_kind::cash_deposit_application,
                                          .mechanic = advance_id,
                                          .issue_slip = Text("POK")});
  final_receipt.state.in._dph_zak_z = d("2000");
  final_receipt.state.in._dph_zak_d = d("420");
  final_receipt.state.in._cast_cel = d("2420");
  const Text f1 = written(final_receipt);
  std::vector<Line> desk = after_advance;
  desk.push_back({f1, 1, d("1920"), d("4340")});
  expect_books(desk, {unpaid}, {{a1, d("1000"), d("1000"), f1}});
  EXPECT_EQ(balances(f1),
            (M{{"211000", d("2420")}, {"324000", d("1000")}, {"343021", d("-420")}, {"602000", d("-3000")}}));

  const Text p1 = pay(Date::ymd(2024, 3, 19), invoice, d("1420"));
  desk.push_back({p1, 1, d("4340"), d("5760")});
  expect_books(desk, {{"FV2400007", d("2420"), d("1420"), p1}, {"FV2400007", d("1000"), d("0"), ""}},
               {{a1, d("1000"), d("1000"), f1}});
  EXPECT_EQ(balances(p1), (M{{"211000", d("1420")}, {"311000", d("-1420")}}));

  const Text p2 = pay(Date::ymd(2024, 3, 20), invoice, d("1000"));
  desk.push_back({p2, 1, d("5760"), d("6760")});
  expect_books(desk, {{"FV2400007", d("2420"), d("1420"), p1}, {"FV2400007", d("1000"), d("1000"), p2}},
               {{a1, d("1000"), d("1000"), f1}});
  EXPECT_EQ(balances(p2), (M{{"211000", d("1000")}, {"311000", d("-1000")}}));
  const Row paid = stored("fi_hlav").front();
  EXPECT_EQ(paid[fi_hlav::uhrazeno], d("2420"));
  EXPECT_EQ(text::trim(paid[fi_hlav::sparovano]), "U");
  EXPECT_EQ(p2, "PP2400006");  // six documents, six numbers of the series in turn
}

}  // namespace
}  // namespace dilna::testing
