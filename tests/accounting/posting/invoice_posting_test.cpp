// Issued invoices posted line by line and summarised, credit notes, currency, a refused
// posting and un-posting, on real tables; every expected journal is worked out from the rules.
#include "accounting/posting/unposting.h"
#include "ledger_fixture.h"

namespace dilna::testing {
namespace {

// One invoice row as a test states it. Tests fill it by position, so the order of the fields
// matters: `item_kind` stands between the VAT amount and the VAT account. The defaults describe a
// row without VAT of kind 1, which is why {"P", "602100", "1000"} is already a complete row.
struct RowSpec {
  // Goes to druh_radku; `item_kind` goes to druh_rad. The two columns are independent: a cost row
  // "N" can be of kind 2, 3 or 80.
  const char* kind;
  const char* account;
  // Decimal text without VAT; row() adds `vat` to it for the row's gross.
  const char* base;
  const char* vat = "0";
  Int item_kind = 1;
  const char* vat_account = "";
  const char* vat_code = "";
  const char* counter = "";
  const char* text = "řádek";
};

// Builds one invoice at a time in the real tables. `header` and `rows` hold the current document,
// and post() hands over exactly these, so call invoice() first, then row() for each line, then
// post(). invoice() does not empty `rows`: a test that makes a second invoice must clear them
// itself, or the first one's rows are posted again.
class InvoicePosting : public LedgerTest {
 protected:
  Row header;
  std::vector<Row> rows;

  // Appends a new header and makes it the current one. `base` is the total without VAT and `vat`
  // the VAT on it, so the gross of ("1500", "315") is 1815. Neither is checked against the rows
  // added later.
  void invoice(const char* base, const char* vat, const char* account = "311000") {
    Table& h = table("fi_hlav");
    header = h.append();
    h.set(header, fi_hlav::cis_fak, "New00000001");
    h.set(header, fi_hlav::subsystem, "VYF");
    h.set(header, fi_hlav::ucet, account);
    h.set(header, fi_hlav::typ_fak, "F");
    h.set(header, fi_hlav::dan_udaj, "D");
    h.set(header, fi_hlav::naz_organ1, "Auto Brno");
    // The three dates differ on purpose of telling them apart in the results: the journal is dated
    // the 14th, while the VAT date falls back to the 1st.
    h.set(header, fi_hlav::dat_ucto, Date::ymd(2024, 3, 1));
    h.set(header, fi_hlav::dat_zd_pl, Date::ymd(2024, 3, 14));
    h.set(header, fi_hlav::dat_pr_od, Date::ymd(2024, 3, 15));
    h.set(header, fi_hlav::cast_cel, dec(base));
    h.set(header, fi_hlav::cast_dane, dec(vat));
    h.set(header, fi_hlav::externi, true);
  }
  void row(const RowSpec& s) {
    Table& t = table("fi_radky");
    Row r = t.append();
    // Links the row to the current header, so invoice() must have run before.
    t.set(r, fi_radky::id_fak, header[fi_hlav::id_fak]);
    t.set(r, fi_radky::subsystem, "VYF");
    // Numbers run from 1 in the order of the calls and start again once `rows` is cleared; the
    // size must be read before the row is pushed.
    t.set(r, fi_radky::cis_radku, static_cast<Int>(rows.size() + 1));
    t.set(r, fi_radky::druh_radku, s.kind);
    t.set(r, fi_radky::ucet_pol, s.account);
    t.set(r, fi_radky::cast_b_d, dec(s.base));
    t.set(r, fi_radky::cast_dph, dec(s.vat));
    t.set(r, fi_radky::cast_kc, dec(s.base) + dec(s.vat));
    t.set(r, fi_radky::druh_rad, s.item_kind);
    t.set(r, fi_radky::id_apl, Int{106});
    t.set(r, fi_radky::ucet_dph, s.vat_account);
    t.set(r, fi_radky::dph_kod, s.vat_code);
    // The rate is 21 for every code given, whatever the code says. The refusal case with code "12"
    // relies on this to get a code that disagrees with its rate.
    t.set(r, fi_radky::dph_proc, std::string(s.vat_code).empty() ? Decimal() : Decimal(21));
    t.set(r, fi_radky::ucet_pom, s.counter);
    t.set(r, fi_radky::pol_text, s.text);
    t.set(r, fi_radky::stredisko, "100");
    rows.push_back(r);
  }
  // Labour 1000 + 210 and material 500 + 105, the material's cost 300, an applied deposit of
  // 200 + 42: the receivable is the gross of the priced rows, 1815.
  void workshop_invoice(int sign = 1) {
    // The header total covers only the two priced rows, 1000 + 500 and 210 + 105; neither the cost
    // row nor the deposit enters it.
    invoice(sign > 0 ? "1500" : "-1500", sign > 0 ? "315" : "-315");
    // Negates by putting a minus sign before the text, so it takes only unsigned amounts. The
    // deposit below is written out because its sign runs the other way.
    auto n = [sign](const char* v) { return sign > 0 ? std::string(v) : "-" + std::string(v); };
    // RowSpec holds bare pointers, so the amounts built at run time need an owner. The list is
    // static and gains seven strings with each call.
    static std::vector<std::string> keep;
    auto c = [&](const std::string& v) { return keep.emplace_back(v).c_str(); };
    keep.reserve(32);
    row({"P", "602000", c(n("1000")), c(n("210")), 1, "343021", "21", "", "práce"});
    row({"P", "604000", c(n("500")), c(n("105")), 2, "343021", "21", "", "olej"});
    row({"N", "501000", c(n("300")), "0", 2, "", "", "132000", "olej"});
    // A deposit is negative on an ordinary invoice and positive on a credit note, opposite to the
    // priced rows.
    row({"U", "324000", c(sign > 0 ? "-200" : "200"), c(sign > 0 ? "-42" : "42"), 9, "343021", "21", "", "záloha"});
  }
  // Reads the header and rows afresh on each call, so fields changed after invoice() or row()
  // still count, and the same invoice can be posted again under other settings. `silent` is always
  // set, whatever the caller passes.
  PostingOutcome post(PostingInputs in = {}) {
    PostedDocument doc{table("fi_hlav"), header, table("fi_radky"), read_invoice_header(header), read_rows(rows)};
    LedgerTables l = ledger();
    in.silent = true;
    PostingOutcome out = post_invoice(host.context, books(), l, doc, in);
    return out;
  }
};

// The rows post in their own order after the receivable. The material's cost names 132000 as its
// counter account but is credited to 121000. The deposit row of -200 and -42 becomes positive
// amounts on the opposite sides, with its gross of 242 taken off 311000.
TEST_F(InvoicePosting, LineByLineGivesEveryRowItsLinesAndBalances) {
  workshop_invoice();
  PostingOutcome out = post();
  ASSERT_TRUE(out.posted());
  const std::vector<Line> expected{
      {"M", "311000", dec("1815")},                               // receivable
      {"D", "602000", dec("1000")}, {"D", "343021", dec("210")},  // labour and its VAT
      {"D", "604000", dec("500")},  {"D", "343021", dec("105")},  // material and its VAT
      {"M", "501000", dec("300")},  {"D", "121000", dec("300")},  // cost, credited to work in progress
      {"D", "311000", dec("242")},  {"M", "324000", dec("200")}, {"M", "343021", dec("42")},  // deposit
  };
  EXPECT_EQ(lines_of(out.journal), expected);
  // The stored lines must match the returned journal in content and order.
  EXPECT_EQ(stored_lines(), expected);
  EXPECT_TRUE(out.journal.balanced());
  // Sum of the "M" lines: 1815 + 300 + 200 + 42. The "D" lines give the same.
  EXPECT_EQ(out.journal.total(Side::debit), dec("2357"));
  const LedgerLine& receivable = out.journal.lines[0];
  EXPECT_EQ(receivable.text, "VYFA č.: New00000001");
  EXPECT_EQ(receivable.parov_sym, "New00000001");
  // The cost line keeps the row's reference and VAT data; its stock line has neither reference
  // nor costing code.
  EXPECT_EQ(out.journal.lines[5].por_na_dok, 3);
  EXPECT_EQ(out.journal.lines[6].por_na_dok, 0);
  EXPECT_EQ(out.journal.lines[6].por_ext_dok, 0);
  EXPECT_EQ(out.journal.lines[6].duzp_dat, Date::ymd(2024, 3, 14));
  const LedgerLine& vat = out.journal.lines[2];
  EXPECT_EQ(vat.dan_zakl, dec("1000"));
  EXPECT_EQ(vat.dph_dat, Date::ymd(2024, 3, 1));  // the empty tax date took the accounting date
  EXPECT_EQ(vat.duzp_dat, Date::ymd(2024, 3, 14));
  Row journal = table("uc_hlav").all().all().front();
  EXPECT_EQ(journal[uc_hlav::subsystem], "VYF");
  EXPECT_EQ(journal[uc_hlav::datum], Date::ymd(2024, 3, 14));  // tax document: the tax-point date
  EXPECT_EQ(journal[uc_hlav::uctoval], "Novák");
  // Read back by record number, to see the stored flag and not the copy held in `header`.
  EXPECT_TRUE(table("fi_hlav").get(header.recno())->operator[](fi_hlav::zauctovano));
  for (const Row& r : table("uc_radky").all()) EXPECT_EQ(r[uc_radky::id_uct], journal[uc_hlav::id_uct]);
}

// A negative document does not swap debit and credit: each line keeps the side it has on the
// ordinary invoice and only the amount changes sign. The deposit follows suit, its row of +200
// giving -200 on "M".
TEST_F(InvoicePosting, CreditNoteRepeatsTheLinesNegatedOnTheSameSides) {
  workshop_invoice(-1);
  PostingOutcome out = post({.forced = true});
  ASSERT_TRUE(out.posted());
  EXPECT_EQ(lines_of(out.journal), (std::vector<Line>{{"M", "311000", dec("-1815")},
                                                      {"D", "602000", dec("-1000")},
                                                      {"D", "343021", dec("-210")},
                                                      {"D", "604000", dec("-500")},
                                                      {"D", "343021", dec("-105")},
                                                      {"M", "501000", dec("-300")},
                                                      {"D", "121000", dec("-300")},
                                                      {"D", "311000", dec("-242")},
                                                      {"M", "324000", dec("-200")},
                                                      {"M", "343021", dec("-42")}}));
  EXPECT_TRUE(out.journal.balanced());
}

// In this form the receivable comes from the header, 1500 + 315 = 1815, while the gross of the
// rows would be 1915.
TEST_F(InvoicePosting, SummarisedMergesLikeRowsUnderTheirKindName) {
  setting(uc_nast::ob_suma_exp, 1);
  invoice("1500", "315");
  row({"P", "602000", "1000", "210", 1, "343021", "21", "", "výměna oleje"});
  row({"P", "602000", "500", "105", 50, "343021", "21", "", "seřízení"});
  row({"P", "602000", "100", "0", 1, "", "", "", "text"});
  // A text row with no account and no amounts gives no line.
  row({"T", "", "0", "0", 0, "", "", "", "poznámka"});
  PostingOutcome out = post();
  ASSERT_TRUE(out.posted());
  // Kinds 1 and 50 share their key: one revenue and one VAT line; the row without VAT keys apart.
  EXPECT_EQ(lines_of(out.journal), (std::vector<Line>{{"M", "311000", dec("1815")},
                                                      {"D", "602000", dec("1500")},
                                                      {"D", "343021", dec("315")},
                                                      {"D", "602000", dec("100")}}));
  // The merged line drops the texts of both rows, "výměna oleje" and "seřízení", for the name of
  // their kind.
  EXPECT_EQ(out.journal.lines[1].text, "Výkon");
  EXPECT_EQ(out.journal.lines[1].por_na_dok, 1);  // the first row's reference
  EXPECT_EQ(out.journal.lines[0].zakazka, "");
}

// Kind 3 is credited to the row's own counter account. Rows one and three share 132000 and merge
// to 300 + 50 = 350 although another row stands between them; the pair keeps the place of the
// first row.
TEST_F(InvoicePosting, SummarisedCostRowsOnDifferentCounterAccountsStayApart) {
  setting(uc_nast::ob_suma_exp, 1);
  // With a zero header the receivable line is still written, with amount 0.
  invoice("0", "0");
  row({"N", "501000", "300", "0", 3, "", "", "132000", "kooperace"});
  row({"N", "501000", "200", "0", 3, "", "", "211000", "kooperace"});
  row({"N", "501000", "50", "0", 3, "", "", "132000", "kooperace"});
  PostingOutcome out = post();
  EXPECT_EQ(lines_of(out.journal), (std::vector<Line>{{"M", "311000", dec("0")},
                                                      {"M", "501000", dec("350")},
                                                      {"D", "132000", dec("350")},
                                                      {"M", "501000", dec("200")},
                                                      {"D", "211000", dec("200")}}));
  EXPECT_TRUE(out.journal.balanced());
}

TEST_F(InvoicePosting, SummarisedMaterialCostRowsMergeOnlyOnTheSameCounterAccount) {
  // Other material (kind 80) is keyed without its counter account; with position 4 on, its
  // credit goes to that account, so rows on different ones must not merge.
  setting(uc_nast::ob_suma_exp, 1);
  Table& settings = table("uc_nast");
  Row s = settings.all().all().front();
  // The fourth character is the cost-row switch: "A" sends the credit of a material cost to the
  // row's counter account, where the workshop invoice above, with the switch off, credits 121000.
  settings.set(s, uc_nast::ob_dorov_tx, "---A");
  invoice("0", "0");
  row({"N", "501000", "300", "0", 80, "", "", "132000", "materiál"});
  row({"N", "501000", "200", "0", 80, "", "", "211000", "materiál"});
  row({"N", "501000", "50", "0", 80, "", "", "132000", "materiál"});
  PostingOutcome out = post();
  EXPECT_EQ(lines_of(out.journal), (std::vector<Line>{{"M", "311000", dec("0")},
                                                      {"M", "501000", dec("350")},
                                                      {"D", "132000", dec("350")},
                                                      {"M", "501000", dec("200")},
                                                      {"D", "211000", dec("200")}}));
  EXPECT_TRUE(out.journal.balanced());
}

TEST_F(InvoicePosting, ForeignCurrencyLinesCarryTheirAmountAtTheRatePerUnit) {
  invoice("1000", "210", "311100");
  table("fi_hlav").set(header, fi_hlav::mena, "EUR");
  table("fi_hlav").set(header, fi_hlav::kurz, dec("25.3"));
  table("fi_hlav").set(header, fi_hlav::jednotka, Int{1});
  // The total in euros is stated on the header: 1210 / 25.3 = 47.826..., rounded to 47.83.
  table("fi_hlav").set(header, fi_hlav::cast_kc_z, dec("47.83"));
  row({"P", "602100", "1000", "210", 1, "343021", "21"});
  PostingOutcome out = post();
  ASSERT_TRUE(out.posted());
  ASSERT_TRUE(out.journal.lines[0].currency);
  EXPECT_EQ(out.journal.lines[0].currency->castka_cm, dec("47.83"));  // the invoice's own total
  ASSERT_TRUE(out.journal.lines[1].currency);
  EXPECT_EQ(out.journal.lines[1].currency->castka_cm, dec("39.53"));  // 1000 / 25.3
  EXPECT_FALSE(out.journal.lines[2].currency);                        // 343021 is held in crowns
  Row stored = table("uc_radky").all().all()[1];
  EXPECT_EQ(stored[uc_radky::mena], "EUR");
  EXPECT_EQ(stored[uc_radky::castkacm], dec("39.53"));
}

// The rate is quoted for `unit` units, so 2530 for 100 means 25.3 for one. A unit or rate of 0
// must not end in a division by zero.
TEST_F(InvoicePosting, CurrencyAmountOfAHeaderWithoutUnitOrRate) {
  struct Case {
    const char* name;
    const char* rate;
    Int unit;
    const char* expected;  // 1000 Kč in the currency
  };
  const std::vector<Case> cases{
      {"a rate for 100 units", "2530", 100, "39.53"},  // 1000 / 25.3 = 39.525...
      {"a unit of 0 counts as 1", "25.3", 0, "39.53"},
      {"a rate of 0 gives 0", "0", 1, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rows.clear();
    invoice("1000", "0", "311100");
    table("fi_hlav").set(header, fi_hlav::mena, "EUR");
    table("fi_hlav").set(header, fi_hlav::kurz, dec(c.rate));
    table("fi_hlav").set(header, fi_hlav::jednotka, c.unit);
    row({"P", "602100", "1000"});
    PostingOutcome out = post();
    ASSERT_TRUE(out.posted());
    // Even at a rate of 0 the line keeps its currency part; only the amount in it is 0.
    ASSERT_TRUE(out.journal.lines[1].currency);
    EXPECT_EQ(out.journal.lines[1].currency->castka_cm, dec(c.expected));
  }
}

// An account that the chart has but that is closed is refused as 907, unlike an unknown VAT
// account, which gives 906. The text must name the VAT account and not the item account of the
// same row.
TEST_F(InvoicePosting, AClosedVatAccountIsNamedInTheRefusal) {
  chart("343900", "", "", 1);
  invoice("100", "21");
  row({"P", "602000", "100", "21", 1, "343900", "21"});
  PostingOutcome out = post();
  ASSERT_TRUE(out.refusal);
  EXPECT_EQ(out.refusal->code, 907);
  EXPECT_NE(out.refusal->text.find("343900"), std::string::npos);
  EXPECT_EQ(out.refusal->text.find("602000"), std::string::npos);
  EXPECT_EQ(journal_count(), 0u);
}

TEST_F(InvoicePosting, RefusalsStoreNoLineAndLeaveTheInvoiceUnposted) {
  struct Case {
    const char* name;
    RowSpec row;
    int code;
  };
  // Each row breaks one rule. In the third, row() stores the rate 21 beside the code "12", so code
  // and rate disagree.
  const std::vector<Case> cases{
      {"unknown item account", {"P", "999999", "100", "21", 1, "343021", "21"}, 903},
      {"VAT without a code", {"P", "602000", "100", "21", 1, "343021", ""}, 908},
      {"code of another rate", {"P", "602000", "100", "12", 1, "343021", "12"}, 908},
      {"unknown VAT account", {"P", "602000", "100", "21", 1, "343999", "21"}, 906},
      {"workshop subcontracting without counter account", {"N", "501000", "100", "0", 3}, 905},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rows.clear();
    invoice("100", "21");
    row(c.row);
    PostingOutcome out = post();
    ASSERT_TRUE(out.refusal);
    EXPECT_EQ(out.refusal->code, c.code);
    EXPECT_FALSE(out.posted());
    // The count runs over all cases so far, so a journal left behind by an earlier refusal would
    // show here too.
    EXPECT_EQ(journal_count(), 0u);
    EXPECT_TRUE(stored_lines().empty());
    EXPECT_FALSE(table("fi_hlav").get(header.recno())->operator[](fi_hlav::zauctovano));
  }
}

// A closed gate is reported through `gate_open`, a closed month as refusal 902. The gate has to be
// opened again before the second half, so that posting gets as far as the month.
TEST_F(InvoicePosting, ClosedGateAndClosedMonth) {
  workshop_invoice();
  setting(uc_nast::ob_zauctovani, 2);
  PostingOutcome gate = post();
  EXPECT_FALSE(gate.gate_open);
  EXPECT_EQ(journal_count(), 0u);
  setting(uc_nast::ob_zauctovani, 1);
  close_month("VYF", Date::ymd(2024, 3, 31));
  PostingOutcome closed = post();
  ASSERT_TRUE(closed.refusal);
  EXPECT_EQ(closed.refusal->code, 902);
  EXPECT_EQ(journal_count(), 0u);
}

TEST_F(InvoicePosting, UnpostingLeavesTheLedgerAsItWas) {
  // Another document's journal stays untouched.
  invoice("100", "21");
  row({"P", "602000", "100", "21", 1, "343021", "21"});
  ASSERT_TRUE(post().posted());
  // Taken after the first invoice is posted and before the second, so it holds only the lines that
  // must survive un-posting.
  const std::vector<Line> before = stored_lines();
  ASSERT_TRUE(table("uc_hlav").commit() && table("uc_radky").commit());
  rows.clear();
  workshop_invoice();
  ASSERT_TRUE(post().posted());
  ASSERT_TRUE(table("uc_hlav").commit() && table("uc_radky").commit());

  std::vector<std::string> log;
  LedgerTables l = ledger();
  UnpostingOutcome out =
      unpost(host.context, l, table("fi_hlav"), header, [&](std::string_view line) { log.emplace_back(line); });
  ASSERT_TRUE(out.done);
  EXPECT_EQ(stored_lines(), before);
  EXPECT_EQ(journal_count(), 1u);
  EXPECT_FALSE(table("fi_hlav").get(header.recno())->operator[](fi_hlav::zauctovano));
  ASSERT_EQ(log.size(), 1u);
  // The day comes from the host's clock, so it is computed here. 315,00 equals the header's VAT,
  // and the last two dates are its dat_pr_od and dat_zd_pl.
  EXPECT_EQ(log[0], "VYF;I;Odúčtování faktury;New00000001;" + host.clock.local_now().dmy() +
                        ";Novák;0,00;315,00;0;;15.03.2024;14.03.2024");
}

TEST_F(InvoicePosting, UnpostingInAClosedVatPeriodChangesNothing) {
  workshop_invoice();
  ASSERT_TRUE(post().posted());
  Table& journals = table("uc_hlav");
  Row journal = journals.all().all().front();
  // The closed period is marked on the journal itself, so the refusal depends on this one document
  // and not on a closed month.
  journals.set(journal, uc_hlav::uzav_dph, "2024/03");
  LedgerTables l = ledger();
  int logged = 0;
  UnpostingOutcome out = unpost(host.context, l, table("fi_hlav"), header, [&](std::string_view) { ++logged; });
  EXPECT_FALSE(out.done);
  EXPECT_EQ(out.code, 93);
  EXPECT_EQ(out.text, " účetní doklad New00000001 je v uzavřeném období DPH ");
  // All ten lines of the workshop invoice remain, and the log callback is not called for a refused
  // un-posting.
  EXPECT_EQ(stored_lines().size(), 10u);
  EXPECT_EQ(logged, 0);
}

}  // namespace
}  // namespace dilna::testing
