// The small accounting classes: a user's cash desks, code lists and accounts as cursors,
// invoice states and the check before closing a period.
#include <gtest/gtest.h>

#include "accounting/foundation/closing_check.h"
#include "accounting/foundation/code_list_cursors.h"
#include "accounting/foundation/invoice_states.h"
#include "accounting/foundation/user_cash_desks.h"
#include "schema/cash.h"
#include "schema/code_lists.h"
#include "schema/invoices.h"
#include "schema/ledger.h"
#include "support/accounting_fixture.h"

namespace dilna::testing {
namespace {

// The tests prepare their data through store, which opens a table as the host, appends one row,
// commits and closes it again. Because nothing stays open behind it, a later is_open check speaks
// about the class under test alone.
class SmallClassesTest : public AccountingTest {
 protected:
  template <class Fill>
  void store(std::string_view name, Fill fill) {
    Table& t = open_as_host(name);
    Row r = t.append();
    fill(t, r);
    // ASSERT_TRUE returns from this helper only, so after a failed commit the calling test goes on
    // with the failure recorded.
    ASSERT_TRUE(t.commit());
    session.close(name);
  }
};

// The stored text names three codes, but no comma follows 211000, so the count is 2 and that code
// is left out although the code list knows it.
TEST_F(SmallClassesTest, AUsersDesksAreTheCodesThatACommaEnds) {
  store("po_user", [](Table& t, Row& r) {
    t.set(r, po_user::id_user, Int{1});
    t.set(r, po_user::cis_pok, "211100,211999,211000");
  });
  seznam_pok desks(context);
  ASSERT_TRUE(desks.dej_pok_uziv());
  // An ASSERT, since the lines below index the first two desks and would read unset ones if the
  // count were wrong.
  ASSERT_EQ(desks._pocet_pok, 2);
  EXPECT_EQ(desks._pokladny[0].code, "211100");
  EXPECT_EQ(desks._pokladny[0].name, "Pokladna EUR");
  EXPECT_EQ(desks._pokladny[0].hod1, "EUR");
  EXPECT_EQ(desks._pokladny[0].receipt_series, 0);
  EXPECT_EQ(desks._pokladny[1].code, "211999");  // not in the code list: counted, unset
  EXPECT_FALSE(desks._pokladny[1].name);
  EXPECT_FALSE(desks._pokladny[1].expense_series);
  EXPECT_FALSE(session.is_open("po_user"));

  // The same object is asked again, so its count of 2 from the first call has to be replaced, not
  // kept or added to.
  host.tc.uzi_id = 2;  // a user without a row has no desk
  ASSERT_TRUE(desks.dej_pok_uziv());
  EXPECT_EQ(desks._pocet_pok, 0);
  // Here 211000 comes first, while the user's own desks came in the order of the stored text.
  host.tc.uzi_id = -1;  // sees every desk of the list
  ASSERT_TRUE(desks.dej_pok_uziv());
  ASSERT_EQ(desks._pocet_pok, 2);
  EXPECT_EQ(desks._pokladny[0].code, "211000");
}

TEST_F(SmallClassesTest, CodeListsAndAccountsAsCursors) {
  ciselnik lists(context);
  struct Refusal {
    std::optional<Int> list;
    std::optional<Text> cursor;
    std::string_view text;
  };
  // The list number and the cursor name are each tested missing and out of range: 0 and 1000 are
  // refused, while 2 and 77 are accepted below. In the last case the list is good, so the refusal
  // comes from a name of one letter and three blanks.
  for (const Refusal& r : {Refusal{std::nullopt, Text("cc"), code_list_refusal::wrong_kinds},
                           Refusal{2, std::nullopt, code_list_refusal::wrong_kinds},
                           Refusal{0, Text("cc"), code_list_refusal::empty_argument},
                           Refusal{1000, Text("cc"), code_list_refusal::empty_argument},
                           Refusal{2, Text("c   "), code_list_refusal::empty_argument}}) {
    // Each case expects the same 1001, so without the reset a call that set no code would pass on
    // the value left by the case before.
    lists.kodchyby.reset();
    EXPECT_FALSE(lists.dej_ciselnik(r.list, r.cursor));
    EXPECT_EQ(lists.kodchyby, 1001);
    EXPECT_EQ(lists.popischyby, r.text);
  }
  lists.kodchyby.reset();
  ASSERT_TRUE(lists.dej_ciselnik(2, Text("cStred")));
  // Success leaves the code without a value, unlike stav_faktur below, which reports success as 1.
  EXPECT_FALSE(lists.kodchyby);
  std::vector<Text> codes;
  for (const Row& r : session.table("cStred").all()) codes.push_back(r[ci_polo::cislo_po]);
  EXPECT_EQ(codes, (std::vector<Text>{"100", "200", "300", "900"}));
  // A list number without rows is no refusal: the caller gets an open cursor with nothing in it.
  ASSERT_TRUE(lists.dej_ciselnik(77, Text("cPrazdny")));
  EXPECT_TRUE(session.table("cPrazdny").all().all().empty());
  EXPECT_FALSE(session.is_open("cipoloz"));

  // Every call fills the same cursor name, so the result also shows that rows of the previous call
  // are gone: 4 accounts, then 20, then 3.
  auto accounts = [&](const std::optional<Text>& from, const std::optional<Text>& to) {
    EXPECT_TRUE(lists.dej_osnovu(Text("cUcty"), from, to));
    std::vector<Text> numbers;
    for (const Row& r : session.table("cUcty").all()) numbers.push_back(r[uc_osno::cislo_uc]);
    return numbers;
  };
  // Both bounds belong to the range: 311000 and 324000 are themselves in the result.
  EXPECT_EQ(accounts(Text("311000"), Text("324000")), (std::vector<Text>{"311000", "314000", "321000", "324000"}));
  EXPECT_EQ(accounts(Text("5"), std::nullopt).size(), 20u);  // below 10: from "000" to "999999"
  EXPECT_EQ(accounts(Text(""), Text("221000")).size(), 3u);
  EXPECT_EQ(session.table("cUcty").all().all().front()[accounts_cursor::stredisko], "");
}

TEST_F(SmallClassesTest, InvoiceStatesBySelection) {
  // The clock's day is 15 March 2024.
  struct Invoice {
    Int id;
    Text subsystem;
    Decimal total, paid;
    Date due;
  };
  // Each invoice differs in one respect that a selection can turn on: 11 is partly paid and due on
  // the clock's day, 12 is unpaid and due a day later, 13 is overdue but fully paid, 14 is overdue
  // and unpaid but of another subsystem.
  for (const Invoice& inv : {Invoice{11, "VYF", Decimal(1000), Decimal(400), Date::ymd(2024, 3, 15)},
                             Invoice{12, "VYF", Decimal(1000), Decimal(0), Date::ymd(2024, 3, 16)},
                             Invoice{13, "VYF", Decimal(500), Decimal(500), Date::ymd(2024, 3, 1)},
                             Invoice{14, "DOF", Decimal(800), Decimal(0), Date::ymd(2024, 3, 1)}})
    store("fi_hlav", [&](Table& t, Row& r) {
      t.set(r, fi_hlav::id_fak, inv.id);
      t.set(r, fi_hlav::subsystem, inv.subsystem);
      t.set(r, fi_hlav::cis_fak, "F" + std::to_string(inv.id));
      t.set(r, fi_hlav::cast_sum, inv.total);
      t.set(r, fi_hlav::uhrazeno, inv.paid);
      t.set(r, fi_hlav::dat_splat, inv.due);
    });
  Table& input = session.create_cursor("vstup", invoice_state_layout);
  // 99 has no invoice and 11 is listed twice. Neither 99 nor 14 appears in any of the results
  // below.
  for (Int id : {11, 12, 13, 14, 99, 11}) {
    Row r = input.append();
    input.set(r, invoice_state::id_dokl, id);
  }
  stav_faktur states(context);
  auto ids = [&](std::optional<Int> selection) {
    EXPECT_TRUE(states.dej_stav(Text("vstup"), Text("vystup"), selection));
    EXPECT_EQ(states.kodchyby, 1);
    std::vector<Int> out;
    for (const Row& r : session.table("vystup").all()) out.push_back(r[invoice_state::id_dokl]);
    return out;
  };
  EXPECT_EQ(ids(0), (std::vector<Int>{11, 11}));  // due today counts as due; listed twice, given twice
  EXPECT_EQ(ids(7), (std::vector<Int>{11, 11}));
  // Selection 1 adds invoice 12, which is unpaid but not yet due; selection 2 then adds 13, which
  // is paid in full.
  EXPECT_EQ(ids(1), (std::vector<Int>{11, 12, 11}));
  EXPECT_EQ(ids(2), (std::vector<Int>{11, 12, 13, 11}));
  // The output cursor still holds the result of selection 2, whose first row is invoice 11: 1000
  // less 400 paid leaves 600.
  const Row first = session.table("vystup").all().all().front();
  EXPECT_EQ(first[invoice_state::neuhrazeno], Decimal(600));
  EXPECT_FALSE(session.is_open("fi_hlav"));

  EXPECT_FALSE(states.dej_stav(Text("nic"), Text("vystup")));
  EXPECT_EQ(states.kodchyby, 2);
  EXPECT_EQ(states.popischyby, "Není otevřen vstupní soubor.");
}

// The rows that SetUp stores and the defaults of journal and line fit together: the same February
// month and the plant "1". A test therefore gets only the findings it causes itself.
class ClosingCheckTest : public SmallClassesTest {
 protected:
  void SetUp() override {
    store("uc_uzav", [](Table& t, Row& r) {
      t.set(r, uc_uzav::dat_ucto, Date::ymd(2024, 2, 1));
      // The earlier text shows whether a check adds to the protocol or replaces it.
      t.set(r, uc_uzav::protokol, "dříve\r");
    });
    store("ci_polo", [](Table& t, Row& r) {  // journal lines name a plant by one character
      t.set(r, ci_polo::cislo_ci, code_list::plants);
      t.set(r, ci_polo::cislo_po, "1");
    });
  }
  Int journal(const Text& number) {
    Int id = 0;
    store("uc_hlav", [&](Table& t, Row& r) {
      // The id is read from the appended row and not set here. It is taken inside the lambda
      // because the row is out of reach once store has closed the table.
      id = r[uc_hlav::id_uct];
      t.set(r, uc_hlav::dat_ucto, Date::ymd(2024, 2, 1));
      t.set(r, uc_hlav::cis_dok, number);
      t.set(r, uc_hlav::subsystem, "VYF");
      t.set(r, uc_hlav::datum, Date::ymd(2024, 2, 12));
    });
    return id;
  }
  // Stores a single line on side M or D. A journal balances when both sides add up to the same
  // amount, so a balanced one takes at least two calls.
  void line(Int journal_id, const Text& side, const Decimal& amount, const Text& plant = "1",
            const Date& month = Date::ymd(2024, 2, 1)) {
    store("uc_radky", [&](Table& t, Row& r) {
      t.set(r, uc_radky::id_uct, journal_id);
      t.set(r, uc_radky::dat_ucto, month);
      t.set(r, uc_radky::subsystem, "VYF");
      t.set(r, uc_radky::strana, side);
      t.set(r, uc_radky::castka, amount);
      t.set(r, uc_radky::ucet, "311000");
      t.set(r, uc_radky::stredisko, "100");
      t.set(r, uc_radky::zavod, plant);
    });
  }
  Text protocol() {
    Table& t = open_as_host("uc_uzav");
    const Text p = t.all().all().front()[uc_uzav::protokol];
    session.close("uc_uzav");
    return p;
  }
};

TEST_F(ClosingCheckTest, ACleanPeriodWritesOnlyTheStartAndTheEnd) {
  const Int j = journal("2024000001");
  line(j, "M", Decimal(1210));
  line(j, "D", Decimal(1210));
  // In February this line would be a finding, as it has no journal and no line on the other side.
  line(999999, "D", Decimal(5), "1", Date::ymd(2024, 3, 1));  // another month is not checked
  uzaverka_kontrola check(context);
  // The rows carry 1 February and the call passes the 20th: any day of the month stands for its
  // period.
  EXPECT_EQ(check.run_kontrola(Date::ymd(2024, 2, 20)), 0);
  EXPECT_EQ(protocol(), "dříve\rKontrola před uzávěrkou\r\r");
}

TEST_F(ClosingCheckTest, FindingsByWeight) {
  const Int j = journal("2024000002");
  line(j, "M", Decimal(1210));
  line(j, "D", Decimal(1200));
  uzaverka_kontrola check(context);
  // M 1210 against D 1200 leaves 10 unbalanced, which gives 1.
  EXPECT_EQ(check.run_kontrola(Date::ymd(2024, 2, 1)), 1);
  line(j, "D", Decimal(10), "9");  // balances the journal, but names a plant that list 1 lacks
  // The sides are now equal, 1200 + 10 = 1210, so only the plant finding is left, and it weighs 2.
  EXPECT_EQ(check.run_kontrola(Date::ymd(2024, 2, 1)), 2);
  // The second run no longer finds the journal unbalanced; that text is still here because the
  // first run's lines stay in the protocol.
  const Text p = protocol();
  EXPECT_NE(p.find("Doklad 2024000002 [VYF] ze dne 12.02.2024: účetní doklad není vyrovnaný.\r"), Text::npos) << p;
  EXPECT_NE(p.find("Doklad 2024000002 [VYF] ze dne 12.02.2024: závod není v číselníku: 9.\r"), Text::npos) << p;
}

TEST_F(ClosingCheckTest, WithoutAPeriodFindingsAreOnlyCounted) {
  line(4242, "M", Decimal(0));  // a line without its journal
  uzaverka_kontrola check(context);
  EXPECT_EQ(check.run_kontrola(std::nullopt), 1);
  EXPECT_EQ(protocol(), "dříve\r");
  EXPECT_FALSE(session.is_open("uc_radky"));
}

TEST_F(ClosingCheckTest, ACheckThatCannotReadItsTablesFindsNothingAndRaises) {
  const Int j = journal("2024000003");
  line(j, "M", Decimal(1210));  // unbalanced: a check that ran would give 1
  // The folder is redirected only after the rows are stored, since journal and line need the real
  // one.
  host.tc.cfn_tcdata = (host.folder.path() / "nowhere").string() + "/";
  uzaverka_kontrola check(context);
  // The check has to raise here, because a returned 0 would read as a period without findings.
  EXPECT_THROW(check.run_kontrola(Date::ymd(2024, 2, 1)), Error);
  EXPECT_FALSE(check._otevritab());
  // Closing has to be harmless after an opening that failed, with no table open.
  check._zavritab();
  EXPECT_FALSE(session.is_open("uc_radky"));
}

}  // namespace
}  // namespace dilna::testing
