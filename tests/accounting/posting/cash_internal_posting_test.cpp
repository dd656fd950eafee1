// Cash and internal documents posted on real tables; expected journals worked out by hand.
#include "ledger_fixture.h"

namespace dilna::testing {
namespace {

class CashPosting : public LedgerTest {
 protected:
  Row header;
  std::vector<Row> rows;

  void document(const char* direction, const char* total) {
    Table& h = table("fi_plat");
    header = h.append();
    h.set(header, fi_plat::id_doklad, Int{41});
    h.set(header, fi_plat::cis_doklad, "New00000041");
    h.set(header, fi_plat::ucet, "211000");
    h.set(header, fi_plat::datum, Date::ymd(2024, 3, 15));
    h.set(header, fi_plat::druh_platby, direction);
    h.set(header, fi_plat::dan_udaj, "D");
    h.set(header, fi_plat::cast_cel, dec(total));
  }
  void row(Int number, const char* account, const char* base, const char* vat, const char* vat_account = "",
           const char* counter = "") {
    Table& t = table("fi_polo");
    Row r = t.append();
    t.set(r, fi_polo::id_fak, Int{41});
    t.set(r, fi_polo::cis_radku, number);
    t.set(r, fi_polo::ucet_pol, account);
    t.set(r, fi_polo::cast_b_d, dec(base));
    t.set(r, fi_polo::cast_dph, dec(vat));
    t.set(r, fi_polo::ucet_dph, vat_account);
    t.set(r, fi_polo::ucet_pom, counter);
    t.set(r, fi_polo::druh_rad, Int{2});
    t.set(r, fi_polo::id_apl, Int{106});
    rows.push_back(r);
  }
  PostingOutcome post(PostingInputs in = {}) {
    PostedDocument doc{table("fi_plat"), header, table("fi_polo"), read_cash_header(header), read_rows(rows)};
    LedgerTables l = ledger();
    in.silent = true;
    return post_cash(host.context, books(), l, doc, in);
  }
};

TEST_F(CashPosting, ReceiptAndExpenseOfOneSoldItem) {
  for (const char* direction : {"P", "V"}) {
    SCOPED_TRACE(direction);
    const std::string m = direction[0] == 'P' ? "M" : "D", d = direction[0] == 'P' ? "D" : "M";
    rows.clear();
    document(direction, "121");
    row(1, "604000", "100", "21", "343021");
    row(reserved_row::cash_cost, "501000", "60", "0", "", "132000");
    PostingOutcome out = post();
    ASSERT_TRUE(out.posted());
    // The desk takes the total; the cost of workshop material goes to work in progress (position 4 off).
    EXPECT_EQ(lines_of(out.journal), (std::vector<Line>{{m, "211000", dec("121")},
                                                        {d, "604000", dec("100")},
                                                        {d, "343021", dec("21")},
                                                        {m, "501000", dec("60")},
                                                        {d, "121000", dec("60")}}));
    EXPECT_TRUE(out.journal.balanced());
    EXPECT_EQ(out.journal.lines[0].text, "pokladní dok.: New00000041");
    // The counter line of a cash cost row keeps the row's number; every row line carries the
    // document's tax date (here its empty one defaulted to the month) as the tax-point date.
    EXPECT_EQ(out.journal.lines[4].por_na_dok, reserved_row::cash_cost);
    EXPECT_EQ(out.journal.lines[4].duzp_dat, Date::ymd(2024, 3, 1));
    EXPECT_TRUE(out.journal.document.vin_kod.empty());
  }
}

// VAT without its account is refused as 906, but only after the row's own account: a row whose
// account the chart lacks is refused for that first.
TEST_F(CashPosting, VatWithoutAVatAccountIsRefusedOnATaxDocument) {
  struct Case {
    const char* account;
    Int code;
  };
  for (const Case& c : {Case{"604000", 906}, Case{"699999", 903}}) {
    SCOPED_TRACE(c.account);
    rows.clear();
    document("P", "121");
    row(1, c.account, "100", "21");
    PostingOutcome out = post();
    ASSERT_TRUE(out.refusal);
    EXPECT_EQ(out.refusal->code, c.code);
    EXPECT_EQ(journal_count(), 0u);
    EXPECT_TRUE(stored_lines().empty());
  }
}

TEST_F(CashPosting, SummarisedExchangeDifferenceBalancesAmongItself) {
  setting(uc_nast::ob_suma_exp, 1);
  struct Case {
    const char* bank_rate;
    const char* difference;
    std::vector<Line> lines;
  };
  // Receipt of 2500.00 for 100.00 in the currency: at 25.50 a loss of 50, at 24.00 a gain of 100.
  const std::vector<Case> cases{
      {"25.5", "-50", {{"D", "311000", dec("50")}, {"M", "540000", dec("50")}}},
      {"24", "100", {{"M", "311000", dec("100")}, {"D", "640000", dec("100")}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bank_rate);
    rows.clear();
    document("P", "2500");
    table("fi_plat").set(header, fi_plat::cast_kc_z, dec("100"));
    table("fi_plat").set(header, fi_plat::kurz_ban, dec(c.bank_rate));
    row(1, "311000", "2500", "0");
    std::optional<Decimal> paired;
    PostingOutcome out = post({.paid_item_account = "311000",
                               .paid_item_subsystem = "VYF",
                               .sparovat_kurz_rozdil = [&](const Decimal& d) { paired = d; }});
    ASSERT_TRUE(out.posted());
    std::vector<Line> expected{{"M", "211000", dec("2500")}, {"D", "311000", dec("2500")}};
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    EXPECT_EQ(lines_of(out.journal), expected);
    EXPECT_TRUE(out.journal.balanced());
    EXPECT_EQ(paired, dec(c.difference));
    EXPECT_EQ(out.journal.lines[2].text, "Dorovnání částky v CM Aktivní[VYF]");
  }
  // A holder without the pairing operation still gets the difference lines.
  rows.clear();
  document("P", "2500");
  table("fi_plat").set(header, fi_plat::cast_kc_z, dec("100"));
  table("fi_plat").set(header, fi_plat::kurz_ban, dec("24"));
  row(1, "311000", "2500", "0");
  PostingOutcome without_holder = post({.paid_item_account = "311000", .paid_item_subsystem = "VYF"});
  ASSERT_TRUE(without_holder.posted());
  EXPECT_EQ(lines_of(without_holder.journal), (std::vector<Line>{{"M", "211000", dec("2500")},
                                                                 {"D", "311000", dec("2500")},
                                                                 {"M", "311000", dec("100")},
                                                                 {"D", "640000", dec("100")}}));
}

class InternalPosting : public LedgerTest {
 protected:
  Row header;
  std::vector<Row> rows;
  void document(const char* tax) {
    Table& h = table("fi_hlav");
    header = h.append();
    h.set(header, fi_hlav::cis_fak, "VYF0001");
    h.set(header, fi_hlav::subsystem, "VYF");
    h.set(header, fi_hlav::ucet, "311000");
    h.set(header, fi_hlav::dan_udaj, tax);
    h.set(header, fi_hlav::dat_ucto, Date::ymd(2024, 3, 1));
    h.set(header, fi_hlav::externi, true);
  }
  void row(const char* kind, const char* account, const char* base, const char* vat, const char* code,
           const char* counter = "") {
    Table& t = table("fi_radky");
    Row r = t.append();
    t.set(r, fi_radky::druh_radku, kind);
    t.set(r, fi_radky::ucet_pol, account);
    t.set(r, fi_radky::cast_b_d, dec(base));
    t.set(r, fi_radky::cast_dph, dec(vat));
    t.set(r, fi_radky::cast_kc, dec(base) + dec(vat));
    t.set(r, fi_radky::ucet_dph, std::string(code).empty() ? "" : "343021");
    t.set(r, fi_radky::dph_kod, code);
    t.set(r, fi_radky::dph_proc, Decimal(std::string(code) == "12" ? 12 : 21));
    t.set(r, fi_radky::ucet_pom, counter);
    t.set(r, fi_radky::druh_rad, Int{std::string(kind) == "N" ? 3 : 2});
    t.set(r, fi_radky::id_apl, Int{106});
    t.set(r, fi_radky::zakazka, "ZA000123");
    t.set(r, fi_radky::cis_radku, static_cast<Int>(rows.size() + 1));
    rows.push_back(r);
  }
  PostingOutcome post() {
    PostedDocument doc{table("fi_hlav"), header, table("fi_radky"), read_invoice_header(header), read_rows(rows)};
    LedgerTables l = ledger();
    return post_internal(host.context, books(), l, doc, {.silent = true});
  }
};

TEST_F(InternalPosting, DetailedTaxDocumentGathersItsVatOnTheHeaderAccount) {
  document("D");
  row("P", "604000", "100", "21", "21");
  row("N", "501000", "60", "0", "", "132000");
  row("P", "604000", "200", "24", "12");
  row("P", "604000", "50", "10.5", "21");
  PostingOutcome out = post();
  ASSERT_TRUE(out.posted());
  // Item rows are not posted in this form; one VAT debit, one credit per VAT code.
  EXPECT_EQ(lines_of(out.journal), (std::vector<Line>{{"M", "311000", dec("55.5")},
                                                      {"D", "343021", dec("31.5")},
                                                      {"M", "501000", dec("60")},
                                                      {"D", "132000", dec("60")},
                                                      {"D", "343021", dec("24")}}));
  EXPECT_TRUE(out.journal.balanced());
  EXPECT_EQ(out.journal.lines[0].text, "zak č.: ZA000123");
  EXPECT_EQ(out.journal.lines[1].dan_zakl, dec("150"));
  // Only the VAT lines carry VAT data; the journal has no text.
  EXPECT_EQ(out.journal.lines[1].dph_kod, "21");
  EXPECT_TRUE(out.journal.lines[2].duzp_dat.empty());
  EXPECT_EQ(out.journal.document.subsystem, "SKL");
  EXPECT_TRUE(out.journal.document.text.empty());
  // The cost row's counter line names no row, unlike a cash document's.
  EXPECT_EQ(out.journal.lines[3].por_na_dok, 0);
  EXPECT_EQ(out.journal.lines[3].por_ext_dok, 0);
}

TEST_F(InternalPosting, SummarisedTaxDocumentPostsInFullAndBalances) {
  setting(uc_nast::ob_suma_exp, 1);
  document("D");
  table("fi_hlav").set(header, fi_hlav::cast_cel, dec("300"));
  table("fi_hlav").set(header, fi_hlav::cast_dane, dec("63"));
  row("P", "604000", "100", "21", "21");
  row("P", "604000", "200", "42", "21");
  row("N", "501000", "60", "0", "", "132000");
  PostingOutcome out = post();
  ASSERT_TRUE(out.posted());
  EXPECT_EQ(lines_of(out.journal), (std::vector<Line>{{"M", "311000", dec("363")},
                                                      {"D", "604000", dec("300")},
                                                      {"D", "343021", dec("63")},
                                                      {"M", "501000", dec("60")},
                                                      {"D", "132000", dec("60")}}));
  EXPECT_TRUE(out.journal.balanced());
  EXPECT_EQ(out.journal.lines[0].parov_sym, "VYF0001");  // open-item receivable
  EXPECT_EQ(out.journal.lines[1].text, "Materiál");
}

TEST_F(InternalPosting, SummarisedForeignCurrencyDocument) {
  setting(uc_nast::ob_suma_exp, 1);
  document("D");
  Table& h = table("fi_hlav");
  h.set(header, fi_hlav::ucet, "311100");
  h.set(header, fi_hlav::cast_cel, dec("100"));
  h.set(header, fi_hlav::cast_dane, dec("21"));
  h.set(header, fi_hlav::mena, "EUR");
  h.set(header, fi_hlav::kurz, dec("25"));
  h.set(header, fi_hlav::jednotka, Int{1});
  h.set(header, fi_hlav::cast_kc_z, dec("4.84"));
  row("P", "602100", "100", "21", "21");
  PostingOutcome out = post();
  ASSERT_TRUE(out.posted());
  ASSERT_EQ(out.journal.lines.size(), 3u);
  // The receivable carries the stated total in the currency, the revenue its own amount at
  // 25 Kč per euro; the VAT account is held in crowns.
  ASSERT_TRUE(out.journal.lines[0].currency);
  EXPECT_EQ(out.journal.lines[0].currency->castka_cm, dec("4.84"));
  ASSERT_TRUE(out.journal.lines[1].currency);
  EXPECT_EQ(out.journal.lines[1].currency->castka_cm, dec("4"));
  EXPECT_FALSE(out.journal.lines[2].currency);
  EXPECT_TRUE(out.journal.balanced());
}

TEST_F(InternalPosting, SummarisedVatThatWouldGetNoLineIsRefused) {
  struct Case {
    const char* name;
    const char* vat_account;
    Int summarised;
    std::optional<int> code;
  };
  // The summarised form writes VAT lines only for rows with a VAT code; the detailed form
  // gathers VAT by account and balances without one.
  const std::vector<Case> cases{
      {"summarised, no VAT account", "", 1, 906},
      {"summarised, no VAT code", "343021", 1, 908},
      {"detailed, no VAT code", "343021", 2, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rows.clear();
    setting(uc_nast::ob_suma_exp, c.summarised);
    document("D");
    table("fi_hlav").set(header, fi_hlav::cast_cel, dec("100"));
    table("fi_hlav").set(header, fi_hlav::cast_dane, dec("21"));
    row("P", "604000", "100", "21", "");
    table("fi_radky").set(rows.back(), fi_radky::ucet_dph, c.vat_account);
    PostingOutcome out = post();
    if (c.code) {
      ASSERT_TRUE(out.refusal);
      EXPECT_EQ(out.refusal->code, *c.code);
      EXPECT_FALSE(out.posted());
    } else {
      ASSERT_TRUE(out.posted());
      EXPECT_TRUE(out.journal.balanced());
    }
  }
  EXPECT_EQ(journal_count(), 1u);
}

// A deposit row "U" with VAT but no VAT account on a tax document. The detailed form checks a
// VAT account only where the row has one, and writes the deposit's VAT line whenever its rate is
// not 0, on the row's (empty) VAT account: its three lines balance. The summarised form would
// give that VAT no line, and refuses it as 906.
TEST_F(InternalPosting, ADepositWithoutAVatAccountPostsInDetailAndIsRefusedSummarised) {
  for (const Int summarised : {2, 1}) {
    SCOPED_TRACE(summarised);
    rows.clear();
    setting(uc_nast::ob_suma_exp, summarised);
    document("D");
    row("U", "324000", "-400", "-84", "");
    PostingOutcome out = post();
    if (summarised == 1) {
      ASSERT_TRUE(out.refusal);
      EXPECT_EQ(out.refusal->code, 906);
      continue;
    }
    ASSERT_TRUE(out.posted());
    EXPECT_EQ(lines_of(out.journal),
              (std::vector<Line>{{"D", "311000", dec("484")}, {"M", "324000", dec("400")}, {"M", "", dec("84")}}));
    EXPECT_TRUE(out.journal.balanced());
  }
}

TEST_F(InternalPosting, RefusalReturnsNoJournal) {
  close_month("SKL", Date::ymd(2024, 3, 5));
  document("D");
  row("P", "604000", "100", "21", "21");
  PostingOutcome out = post();
  ASSERT_TRUE(out.refusal);
  EXPECT_EQ(out.refusal->code, 902);
  EXPECT_EQ(journal_count(), 0u);
}

}  // namespace
}  // namespace dilna::testing
