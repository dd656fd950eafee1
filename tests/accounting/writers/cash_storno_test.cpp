// A storno of each kind of cash document, and the reversals it refuses: desk balance, open
// items, deposit register and journal read back from the store after every step.
#include "tests/accounting/writers/cash_fixture.h"

namespace dilna::testing {
namespace {

class CashStornoTest : public CashTest {
 protected:
  // The storno of `number`, dated `date`: the call's result and what its inputs hold after it.
  struct Reversal {
    // Both members are copies, because the writer that produced them is local to `reverse` and is
    // gone when the caller looks at them.
    DocumentResult result;
    CashInputs in;
  };
  // Passes only the date and the two ids; desk, direction and amounts are left for the writer to
  // take from the source. The return value is ignored on purpose of the refusal tests, which read
  // the code in `result`. `strict` is handed on as given and is empty by default.
  Reversal reverse(const Text& number, const Date& date, std::optional<Int> strict = {}) {
    pokladna cash(context);
    cash.state.common.tichy_chod = true;
    cash.state.in._datum = date;
    cash.state.in._id_aplikace = 106;
    cash.state.in._id_operace = 0;
    cash.zapisdoklad(false, number, true, strict);
    return {cash.result(), cash.state.in};
  }
  // For reversals that must succeed: any error code fails the test. If there is no number it gives
  // an empty text, so the caller can go on without reading a null pointer.
  Text reversed(const Text& number, const Date& date) {
    const Reversal r = reverse(number, date);
    EXPECT_EQ(r.result.kodchyby, 0) << r.result.popischyby;
    const Text* done = r.result.number_text();
    return done ? *done : Text{};
  }
  // Differs from `stored_header` in that a missing document is itself a test failure; the empty
  // row only lets the test run on.
  Row header(const Text& number) {
    for (const Row& h : stored("fi_plat"))
      if (text::trim(h[fi_plat::cis_doklad]) == number) return h;
    ADD_FAILURE() << "no header " << number;
    return Row{};
  }
  // The register as stored: id of the deposit, free amount, applied amount.
  struct Entry {
    Int deposit;
    Decimal free, applied;
    bool operator==(const Entry&) const = default;
  };
  // The rows keep the order in which the store gives them, unlike `deposit_register`, which sorts.
  // The advance test relies on this when it takes the last row as the newest.
  std::vector<Entry> register_rows() {
    std::vector<Entry> out;
    for (const Row& r : stored("fi_zaloh"))
      out.push_back({r[fi_zaloh::id_zal], r[fi_zaloh::castka], r[fi_zaloh::zapocteno]});
    return out;
  }
  // A receipt of 1420 paying part of the stored invoice FV2400007 (2000 + 420 on 311000).
  Text paid_invoice() {
    Table& invoices = open_as_host("fi_hlav", Buffering::none);
    Row invoice = invoices.append();
    // The new row already has its id after `append`. It is read before the table is closed and
    // then links the open item and the payment to the invoice.
    const Int invoice_id = invoice[fi_hlav::id_fak];
    invoices.set(invoice, fi_hlav::subsystem, Text("VYF"));
    invoices.set(invoice, fi_hlav::cis_fak, Text("FV2400007"));
    invoices.set(invoice, fi_hlav::cast_cel, Decimal(2000));
    invoices.set(invoice, fi_hlav::cast_dane, Decimal(420));
    invoices.set(invoice, fi_hlav::sparovano, Text("N"));
    session.close("fi_hlav");
    Table& items = open_as_host("fi_parov", Buffering::none);
    Row item = items.append();
    items.set(item, fi_parov::ucet, Text("311000"));
    items.set(item, fi_parov::strana, Text("M"));
    items.set(item, fi_parov::id_doklad_1, invoice_id);
    items.set(item, fi_parov::subsystem_1, Text("VYF"));
    items.set(item, fi_parov::doklad_1, Text("FV2400007"));
    items.set(item, fi_parov::datum_1, Date::ymd(2024, 3, 1));
    // The open item must equal the invoice with VAT, 2000 + 420. The payment of 1420 then leaves
    // 1000 unpaid, so this is a partial payment.
    items.set(item, fi_parov::castka, Decimal(2420));
    session.close("fi_parov");

    pokladna payment(context);
    CashInputs& in = payment.state.in;
    in._datum = Date::ymd(2024, 3, 15);
    in._id_aplikace = 106;
    in._id_operace = 0;
    in._pokladna_cis = "211000";
    in._druh_platby = "P";
    // The payment has no VAT and no item lines: it states a total and, in `_id_uhraditfa`, the
    // invoice to be paid.
    in._dan_udaj = "N";
    in._cast_cel = Decimal(1420);
    in._id_uhraditfa = invoice_id;
    EXPECT_TRUE(payment.zapisdoklad()) << payment.result().popischyby;
    return *payment.result().number_text();
  }
};

TEST_F(CashStornoTest, AReceiptIsReversedByANegatedCopyThatBringsTheDeskBack) {
  const Text receipt = write(Date::ymd(2024, 3, 15), Decimal(1000), true);
  const Text storno = reversed(receipt, Date::ymd(2024, 3, 20));
  // The storno is a document of its own and takes the next number of the receipt series, after
  // PP2400001.
  EXPECT_EQ(storno, "PP2400002");

  const Row source = header(receipt), h = header(storno);
  // Both documents carry the storno mark afterwards, the source as well as its reversal; this is
  // also what keeps either from being reversed again.
  EXPECT_TRUE(source[fi_plat::stornovany]);
  EXPECT_TRUE(source[fi_plat::zauctovano]);  // the source keeps its posting
  EXPECT_TRUE(h[fi_plat::stornovany]);
  EXPECT_EQ(text::trim(h[fi_plat::druh_platby]), "P");  // same direction, negated
  EXPECT_EQ(h[fi_plat::cast_cel], Decimal(-1210));
  EXPECT_EQ(h[fi_plat::cast_b_d], Decimal(-1000));
  EXPECT_EQ(h[fi_plat::cast_dane], Decimal(-210));
  EXPECT_EQ(h[fi_plat::datum], Date::ymd(2024, 3, 20));
  // The accounting date is the first day of the month in which the storno is dated.
  EXPECT_EQ(h[fi_plat::dat_ucto], Date::ymd(2024, 3, 1));
  EXPECT_EQ(text::trim(h[fi_plat::poznamka]), "storno dokladu č. " + receipt + ".");

  // Amounts and VAT are negated while the quantity stays 1; negating both would turn the product
  // positive again. The rows must also point to the storno's own header id, not to the source's.
  for (const Row& row : stored("fi_polo"))
    if (text::trim(row[fi_polo::cis_dok]) == storno) {
      EXPECT_EQ(row[fi_polo::cast_b_d], Decimal(-1000));
      EXPECT_EQ(row[fi_polo::cast_dph], Decimal(-210));
      EXPECT_EQ(row[fi_polo::mnozstvi], Decimal(1));
      EXPECT_EQ(row[fi_polo::id_fak], h[fi_plat::id_doklad]);
    }
  // Each line is the first of its day, so both positions are 1. The storno opens at 1210, where
  // the receipt closed, and ends at 0.
  EXPECT_EQ(desk_lines(),
            (std::vector<Line>{{receipt, 1, Decimal(0), Decimal(1210)}, {storno, 1, Decimal(1210), Decimal(0)}}));
  // Balances are debits less credits, so the signs are the opposite of the receipt's: the desk
  // falls by 1210 while the VAT and revenue accounts get back 210 and 1000. The three add up to
  // zero.
  EXPECT_EQ(balances(storno),
            (std::map<Text, Decimal>{{"211000", Decimal(-1210)}, {"343021", Decimal(210)}, {"602000", Decimal(1000)}}));
}

TEST_F(CashStornoTest, AnExpenseIsReversedOnTheSameSide) {
  const Text expense = write(Date::ymd(2024, 3, 15), Decimal(300), false);
  // A storno dated before its source takes the source's date.
  const Text storno = reversed(expense, Date::ymd(2024, 3, 1));
  // The storno was requested for 1 March but its source is dated 15 March. Taking the source's
  // date puts it on the same day, as position 2, so the desk never shows a reversal before the
  // expense itself.
  const Row h = header(storno);
  EXPECT_EQ(text::trim(h[fi_plat::druh_platby]), "V");
  EXPECT_EQ(h[fi_plat::datum], Date::ymd(2024, 3, 15));
  EXPECT_EQ(desk_lines(),
            (std::vector<Line>{{expense, 1, Decimal(0), Decimal(-300)}, {storno, 2, Decimal(-300), Decimal(0)}}));
  EXPECT_EQ(balances(storno), (std::map<Text, Decimal>{{"211000", Decimal(300)}, {"501000", Decimal(-300)}}));
  // `balances` drops accounts that come to zero, so equal sizes mean that the storno touches as
  // many accounts with a remaining balance as the expense did.
  EXPECT_EQ(balances(storno).size(), balances(expense).size());
}

TEST_F(CashStornoTest, AnAdvanceLeavesTheRegisterWithANegativeRowAndAnAppliedOneIsRefused) {
  pokladna advance(context);
  fill(advance, Date::ymd(2024, 3, 15), Decimal(1000), true);
  advance.state.in._typ_dok = "Z";
  advance.state._polozky[0].costing_order = Text("Z240017");
  ASSERT_TRUE(advance.zapisdoklad()) << advance.result().popischyby;
  const Text advance_number = *advance.result().number_text();
  const Int advance_id = header(advance_number)[fi_plat::id_doklad];

  // Applied by a final receipt, the advance cannot be reversed.
  pokladna final_receipt(context);
  fill(final_receipt, Date::ymd(2024, 3, 20), Decimal(3000), true);
  // The deduction uses up the whole advance of 1000. The header totals below are restated to
  // match: 3000 - 1000 = 2000, VAT 420, together 2420.
  final_receipt.state._polozky.push_back({.name = Text("Záloha"),
                                          .amount = Decimal(-1000),
                                          .vat_rate = Decimal(21),
                                          .plant = Text("1"),
                                          .cost_centre = Text("100"),
                                          .kind_code = item_kind::cash_deposit_application,
                                          .mechanic = advance_id,
                                          .issue_slip = Text("POK")});
  final_receipt.state.in._dph_zak_z = Decimal(2000);
  final_receipt.state.in._dph_zak_d = Decimal(420);
  final_receipt.state.in._cast_cel = Decimal(2420);
  ASSERT_TRUE(final_receipt.zapisdoklad()) << final_receipt.result().popischyby;
  const Text final_number = *final_receipt.result().number_text();
  // The refusal must come before anything is stored: there are still two headers, the advance and
  // the final receipt.
  EXPECT_EQ(reverse(advance_number, Date::ymd(2024, 3, 21)).result.kodchyby, 37);
  EXPECT_EQ(stored_rows("fi_plat"), 2u);

  // Reversing the final receipt gives the deposit back to the register.
  const Text final_storno = reversed(final_number, Date::ymd(2024, 3, 21));
  // Nothing is deleted from the register. The applied row stays, a row with -1000 applied cancels
  // it, and a third makes the 1000 free again. The applied amounts then add up to zero, and the
  // advance itself can be reversed in the next step.
  EXPECT_EQ(register_rows(), (std::vector<Entry>{{advance_id, Decimal(1000), Decimal(1000)},
                                                 {advance_id, Decimal(0), Decimal(-1000)},
                                                 {advance_id, Decimal(1000), Decimal(0)}}));
  // The desk gives back 2420, the deposit account is credited with the 1000 it had been debited,
  // and VAT of 420 and the full revenue of 3000 are taken back: -2420 - 1000 + 420 + 3000 = 0.
  EXPECT_EQ(balances(final_storno), (std::map<Text, Decimal>{{"211000", Decimal(-2420)},
                                                             {"324000", Decimal(-1000)},
                                                             {"343021", Decimal(420)},
                                                             {"602000", Decimal(3000)}}));

  // Now the advance itself: its own negative register row, and the desk back at 0.
  const Text advance_storno = reversed(advance_number, Date::ymd(2024, 3, 22));
  const Int storno_id = header(advance_storno)[fi_plat::id_doklad];
  const std::vector<Entry> rows = register_rows();
  ASSERT_EQ(rows.size(), 4u);
  // The advance's reversal is entered under the storno's own id and number with a negative free
  // amount; the three rows before it are the ones checked above.
  EXPECT_EQ(rows.back(), (Entry{storno_id, Decimal(-1000), Decimal(0)}));
  for (const Row& r : stored("fi_zaloh"))
    if (r[fi_zaloh::id_zal] == storno_id) {
      EXPECT_EQ(text::trim(r[fi_zaloh::cis_zal]), advance_storno);
    }
  // All four documents cancel out on the desk: 1210 + 2420 - 2420 - 1210 = 0.
  EXPECT_EQ(desk_lines().back().closing, Decimal(0));
  EXPECT_EQ(balances(advance_storno),
            (std::map<Text, Decimal>{{"211000", Decimal(-1210)}, {"324000", Decimal(1000)}, {"343021", Decimal(210)}}));
}

TEST_F(CashStornoTest, AReversedInvoicePaymentReopensTheInvoice) {
  const Text paid = paid_invoice();
  const Reversal storno = reverse(paid, Date::ymd(2024, 3, 20));
  ASSERT_EQ(storno.result.kodchyby, 0) << storno.result.popischyby;
  const Text number = *storno.result.number_text();
  EXPECT_EQ(storno.in._id_uhraditfa.value_or(0), 0);  // the call's inputs come back

  // Despite its name the variable adds up what has been paid: 1420 from the payment and -1420 from
  // the storno. The flag makes sure that the storno's row was really met, since the checks inside
  // the loop would pass unnoticed without it.
  Decimal open;
  bool storno_row = false;
  for (const Row& r : stored("fi_parov")) {
    open += r[fi_parov::splaceno];
    if (text::trim(r[fi_parov::doklad_2]) == number) {
      storno_row = true;
      EXPECT_EQ(r[fi_parov::splaceno], Decimal(-1420));
      // An open item refers to the paying document by the header's `id_radek`, whereas item rows
      // refer to it by `id_doklad`.
      EXPECT_EQ(r[fi_parov::id_doklad_2], header(number)[fi_plat::id_radek]);
    }
  }
  EXPECT_TRUE(storno_row);
  EXPECT_EQ(open, Decimal(0));  // nothing of the invoice is paid any more
  const Row h = stored("fi_hlav").front();
  EXPECT_EQ(h[fi_hlav::uhrazeno], Decimal(0));
  EXPECT_EQ(text::trim(h[fi_hlav::sparovano]), "N");
  EXPECT_EQ(desk_lines(),
            (std::vector<Line>{{paid, 1, Decimal(0), Decimal(1420)}, {number, 1, Decimal(1420), Decimal(0)}}));
  EXPECT_EQ(balances(number), (std::map<Text, Decimal>{{"211000", Decimal(-1420)}, {"311000", Decimal(1420)}}));
}

// A storno of a payment whose stored header the host gave a bank rate books the exchange
// difference against the paid invoice's open-item account, its text naming the invoice's
// subsystem and symbol.
TEST_F(CashStornoTest, AnExchangeDifferenceGoesToThePaidInvoicesAccount) {
  const Text paid = paid_invoice();
  Table& headers = open_as_host("fi_plat", Buffering::none);
  // The stored header is changed after the payment was written, so the storno must read rate,
  // currency amount and symbol from the store. At 26 the 56 units are worth 1456, which is 36 more
  // than the 1420 booked.
  for (Row h : headers.all().all())
    if (text::trim(h[fi_plat::cis_doklad]) == paid) {
      headers.set(h, fi_plat::kurz_ban, Decimal(26));
      headers.set(h, fi_plat::cast_kc_z, Decimal(56));
      headers.set(h, fi_plat::varib_sym, Text("FV2400007"));
    }
  session.close("fi_plat");
  Table& settings = open_as_host("uc_nast", Buffering::none);
  settings.set(settings.all().all().front(), uc_nast::ob_suma_exp, Int{1});
  session.close("uc_nast");
  const Text number = reversed(paid, Date::ymd(2024, 3, 20));
  // -1420 against -56 at 26: a gain of 36 on a receipt, first on the invoice's account.
  std::vector<std::tuple<Text, Text, Decimal, Text>> exchange;
  // The journal of the storno also holds its ordinary lines; the word in the text picks out the
  // exchange difference. Stored order is kept, because the invoice's account is expected first.
  for (const Row& line : stored("uc_radky"))
    if (text::trim(line[uc_radky::cis_dok]) == number && text::at(line[uc_radky::text], "Aktivní"))
      exchange.emplace_back(text::trim(line[uc_radky::strana]), text::trim(line[uc_radky::ucet]),
                            line[uc_radky::castka], text::trim(line[uc_radky::text]));
  const Text text = "Dorovnání částky v CM Aktivní[VYFFV2400007]";
  // The same 36 stands on both sides, debit 311000 and credit 640000, so the difference is
  // balanced in itself. The bracket joins the subsystem "VYF" and the symbol "FV2400007".
  EXPECT_EQ(exchange, (std::vector<std::tuple<Text, Text, Decimal, Text>>{{"M", "311000", Decimal(36), text},
                                                                          {"D", "640000", Decimal(36), text}}));
}

TEST_F(CashStornoTest, RefusalsStoreNothing) {
  const Text receipt = write(Date::ymd(2024, 3, 15), Decimal(1000), true);
  const std::size_t headers = stored_rows("fi_plat");
  struct Case {
    Text number;
    Int code;
  };
  // An empty number and a number that does not exist have different codes, 1 and 2, and neither
  // adds a header.
  for (const Case& c : {Case{"", 1}, Case{"PP2499999", 2}}) {
    EXPECT_EQ(reverse(c.number, Date::ymd(2024, 3, 20)).result.kodchyby, c.code) << c.number;
    EXPECT_EQ(stored_rows("fi_plat"), headers);
  }
  // Within another desk the number is not found.
  pokladna elsewhere(context);
  elsewhere.state.common.tichy_chod = true;
  // The receipt exists, but on desk 211000. Once the inputs name a desk the search is limited to
  // it, so the answer is the same code 2 as for an unknown number.
  elsewhere.state.in._pokladna_cis = "211900";
  elsewhere.zapisdoklad(false, receipt, true);
  EXPECT_EQ(elsewhere.result().kodchyby, 2);

  const Text storno = reversed(receipt, Date::ymd(2024, 3, 20));
  // These two need the successful reversal above: the first tries the source a second time, the
  // second tries to reverse the storno itself. Both are refused with the same code.
  EXPECT_EQ(reverse(receipt, Date::ymd(2024, 3, 21)).result.kodchyby, 4);
  EXPECT_EQ(reverse(storno, Date::ymd(2024, 3, 21)).result.kodchyby, 4);
}

TEST_F(CashStornoTest, AClosedMonthRefusesAPostedSourceAndUnderStrictChecksTheStornoDate) {
  const Text posted = write(Date::ymd(2024, 3, 15), Decimal(1000), true);
  const Text unposted = write(Date::ymd(2024, 3, 16), Decimal(100), true);
  Table& headers = open_as_host("fi_plat", Buffering::none);
  // Clearing the posting mark by hand gives a source to which the refusal of posted documents does
  // not apply, so the date check can be reached separately.
  for (Row row : headers.all().all())
    if (text::trim(row[fi_plat::cis_doklad]) == unposted) headers.set(row, fi_plat::zauctovano, false);
  session.close("fi_plat");
  Table& states = open_as_host("stav_sys", Buffering::none);
  bool closed = false;
  // The closed month is set on each existing state row whose subsystem starts with "POK"; if there
  // is none, a row is added, so the month is closed whatever the sample data holds.
  for (Row row : states.all().all())
    if (text::starts_with(text::trim(row[stav_sys::subsystem]), "POK")) {
      states.set(row, stav_sys::uzav_mesic, Date::ymd(2024, 3, 1));
      closed = true;
    }
  if (!closed) {
    Row row = states.append();
    states.set(row, stav_sys::subsystem, Text("POK"));
    states.set(row, stav_sys::uzav_mesic, Date::ymd(2024, 3, 1));
  }
  session.close("stav_sys");

  // Automatic posting switches strict checks on here, so the storno date is checked too.
  EXPECT_EQ(reverse(posted, Date::ymd(2024, 4, 2)).result.kodchyby, 7);
  // Here the source is not posted and the storno date, 20 March, lies in the closed month, which
  // gives the other code, 102. Two headers at the end mean that neither attempt stored anything.
  const Reversal strict = reverse(unposted, Date::ymd(2024, 3, 20), 1);
  EXPECT_EQ(strict.result.kodchyby, 102) << strict.result.popischyby;
  EXPECT_EQ(stored_rows("fi_plat"), 2u);
}

}  // namespace
}  // namespace dilna::testing
