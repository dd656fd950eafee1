// The cash-desk queries: the cash-document rows of a job order, the balances of the cash desks
// and the time stamp of the sales registration.
#include <gtest/gtest.h>

#include "accounting/documents/pohledavka.h"
#include "accounting/documents/pokladna.h"
#include "schema/cash.h"
#include "support/accounting_fixture.h"

namespace dilna::testing {
namespace {

// Stores small cash documents, ledger lines and bank rows, then asks the cash-desk object for them
// and checks the rows, balances and time stamps it returns. The fixture's helpers write through
// the host's session, commit and close, so that a query has to open its tables itself; one test
// keeps a table open on purpose to see the other behaviour. Row queries hand back a vector, while
// the balances are read from the cursor qCash that the query leaves selected. Failures are read
// from the result code that the object keeps after the call.
struct CashRow {
  Text job_order;
  Decimal base;
  Decimal vat;
  // The stored documents keep this default, which is why a query for application 108 finds no rows
  // although the job order exists.
  Int application = 106;
};

// The rows take their document id and number from here, so that a header and its rows are linked
// by the same values.
struct CashDocument {
  Int id;
  Text number;
  Text type;
  Date date;
  std::vector<CashRow> rows;
};

class CashDeskQueriesTest : public AccountingTest {
 protected:
  // The fatal assertion inside needs a void function, and on failure it leaves only this helper,
  // not the test that called it.
  void store(const CashDocument& doc) {
    Table& headers = open_as_host("fi_plat");
    Table& rows = open_as_host("fi_polo");
    Row h = headers.append();
    headers.set(h, fi_plat::id_doklad, doc.id);
    headers.set(h, fi_plat::subsystem, "POK");
    headers.set(h, fi_plat::cis_doklad, doc.number);
    headers.set(h, fi_plat::typ_dok, doc.type);
    headers.set(h, fi_plat::datum, doc.date);
    // The blanks around the name are deliberate: the entry is expected to carry it trimmed.
    headers.set(h, fi_plat::naz_1, "  Jana Dvořáková ");
    headers.set(h, fi_plat::id_organ, Int{1002});
    for (const CashRow& r : doc.rows) {
      Row row = rows.append();
      rows.set(row, fi_polo::id_fak, doc.id);
      rows.set(row, fi_polo::subsystem, "POK");
      // The row holds the number with a leading blank and the header without one; the entry must
      // still read P24-0007.
      rows.set(row, fi_polo::cis_dok, " " + doc.number);
      rows.set(row, fi_polo::kalkul_vz, r.job_order);
      rows.set(row, fi_polo::id_apl, r.application);
      rows.set(row, fi_polo::cast_b_d, r.base);
      rows.set(row, fi_polo::cast_dph, r.vat);
      rows.set(row, fi_polo::dph_proc, Decimal(21));
    }
    ASSERT_TRUE(headers.commit() && rows.commit());
    session.close("fi_plat");
    session.close("fi_polo");
  }

  // The position orders lines within one day. Desks in the home currency leave the foreign balance
  // at its default, and the others give both amounts.
  void store_line(const Text& account, const Date& date, Int position, const Decimal& balance,
                  const Decimal& foreign = Decimal()) {
    Table& lines = open_as_host("fi_fina");
    Row l = lines.append();
    lines.set(l, fi_fina::subsystem, "POK");
    lines.set(l, fi_fina::ucet, account);
    lines.set(l, fi_fina::datum, date);
    lines.set(l, fi_fina::p_plat_dne, position);
    lines.set(l, fi_fina::kon_stav, balance);
    lines.set(l, fi_fina::kon_stavcm, foreign);
    ASSERT_TRUE(lines.commit());
    session.close("fi_fina");
  }

  // The bank id ties a ledger account to an account on the company card: id 7 here means the
  // card's account 7. An empty currency is expected to come out as Kč.
  void store_bank(const Text& account, const Text& currency, Int bank_id) {
    Table& banks = open_as_host("fi_banky");
    Row b = banks.append();
    banks.set(b, fi_banky::ba_ucet, account);
    banks.set(b, fi_banky::ba_mena, currency);
    banks.set(b, fi_banky::id_banka, bank_id);
    ASSERT_TRUE(banks.commit());
    session.close("fi_banky");
  }

  // Two documents of job order Z000123: an advance with two rows, a final document with one;
  // and one of another order.
  void store_job_order() {
    store({501,
           "P24-0007",
           "Z",
           Date::ymd(2024, 3, 1),
           {{"Z000123", Decimal(1000), Decimal(210)}, {"Z000123", Decimal(500), Decimal(105)}}});
    store({502, "P24-0011", "F", Date::ymd(2024, 3, 10), {{"Z000123", Decimal(200), Decimal(42)}}});
    store({503, "P24-0012", "F", Date::ymd(2024, 3, 12), {{"Z000999", Decimal(300), Decimal(63)}}});
  }
};

// Of the three rows of Z000123, selection 1 finds all, 2 finds the two of the document of type Z,
// and 3 the one of type F; 7 gives as many as 3. The order number matches in lower case and with
// blanks around it.
TEST_F(CashDeskQueriesTest, RowsOfAJobOrderBySelectionApplicationAndCase) {
  store_job_order();
  struct Case {
    Int application;
    Text order;
    std::optional<Int> selection;
    std::size_t rows;
  };
  // A selection below 1 counts as all kinds of this order, not every document.
  const Case cases[] = {
      {106, "Z000123", 1, 3},    {106, "Z000123", 2, 2}, {106, "Z000123", 3, 1},
      {106, "Z000123", 7, 1},    {108, "Z000123", 1, 0}, {106, "z000123", 1, 3},
      {106, " Z000123 ", {}, 3}, {106, "Z000123", 0, 3}, {106, "Z000123", -5, 3},
  };
  pokladna cash(context);
  for (const Case& c : cases) {
    const std::optional<std::vector<CashRowEntry>> rows = cash.dej_sum(c.application, c.order, c.selection);
    // No matching rows is still an answer: the case of application 108 needs a vector of size 0,
    // not an empty optional.
    ASSERT_TRUE(rows) << c.order;
    // The -99 only marks a missing selection in the failure message; the query itself receives the
    // empty optional.
    EXPECT_EQ(rows->size(), c.rows) << c.application << " " << c.order << " " << c.selection.value_or(-99);
  }
}

TEST_F(CashDeskQueriesTest, AnEntryCarriesTheRowAndItsHeader) {
  store_job_order();
  pokladna cash(context);
  const std::vector<CashRowEntry> rows = *cash.dej_sum(106, "Z000123", 1);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].id_fak, 501);
  EXPECT_EQ(rows[2].id_fak, 502);
  // The second row of document 501: base 500 and VAT 105 must give the total 605.
  const CashRowEntry& e = rows[1];
  EXPECT_EQ(e.datum, Date::ymd(2024, 3, 1));
  EXPECT_EQ(e.cis_dok, "P24-0007");
  EXPECT_EQ(e.cast_b_d, Decimal(500));
  EXPECT_EQ(e.cast_dph, Decimal(105));
  EXPECT_EQ(e.celkem, Decimal(605));
  EXPECT_EQ(e.dph_proc, Decimal(21));
  EXPECT_EQ(e.naz_1, "Jana Dvořáková");
  EXPECT_EQ(e.id_organ, 1002);
  EXPECT_EQ(e.subsystem, "POK");
  EXPECT_EQ(e.id_apl, 106);
  EXPECT_EQ(e.kalkul_vz, "Z000123             ");  // as stored, in its 20 characters
  EXPECT_FALSE(session.is_open("fi_polo"));        // the session ended and closed what it opened
}

// Two rows lie on 1 March and one on 10 March. From 1 to 10 March gives 2 + 1 = 3; starting a day
// later loses the first two, and ending a day earlier loses the last one.
TEST_F(CashDeskQueriesTest, TheDateRangeIncludesBothEnds) {
  store_job_order();
  pokladna cash(context);
  EXPECT_EQ(cash.dej_sum(106, "Z000123", 1, Date::ymd(2024, 3, 1), Date::ymd(2024, 3, 10))->size(), 3u);
  EXPECT_EQ(cash.dej_sum(106, "Z000123", 1, Date::ymd(2024, 3, 2), Date::ymd(2024, 3, 10))->size(), 1u);
  EXPECT_EQ(cash.dej_sum(106, "Z000123", 1, Date::ymd(2024, 3, 1), Date::ymd(2024, 3, 9))->size(), 2u);
}

// A missing application or order returns an empty optional but leaves the code at ok, so a caller
// cannot tell this refusal from the code alone.
TEST_F(CashDeskQueriesTest, AMissingArgumentGivesFalseWithoutACode) {
  store_job_order();
  pokladna cash(context);
  EXPECT_FALSE(cash.dej_sum(std::nullopt, "Z000123"));
  EXPECT_FALSE(cash.dej_sum(106, std::nullopt));
  EXPECT_EQ(cash.result().kodchyby, result_code::ok);
}

TEST_F(CashDeskQueriesTest, RowsWhenTheTablesCannotOpenGiveCode91) {
  std::filesystem::remove_all(layout.accounting_folder());
  host.tc.cfn_tcdata = (host.folder.path() / "nowhere").string() + "/";
  pokladna cash(context);
  EXPECT_FALSE(cash.dej_sum(106, "Z000123"));
  EXPECT_EQ(cash.result().kodchyby, result_code::tables_not_opened);
}

// Answers with the same card whatever it is asked. The ids 7, 8 and 9 are those that the balance
// test writes into its bank rows.
class OneCompany final : public CompanyCards {
 public:
  std::optional<CompanyCard> Firma_Karta(int, std::optional<Int>) override {
    CompanyCard card;
    card.f_id = 1;
    // The blanks in the prefix and number must vanish from the desk's name, which is expected as
    // "19-2000145399 Provozní účet". Account 9 differs by its akz of 0 and must keep its desk out
    // of the list.
    card.accounts = {{.id = 7, .akz = 1, .predc = " 19 ", .cislo = "2000145399 ", .nazev = " Provozní účet"},
                     {.id = 8, .akz = 1, .cislo = "2000145401", .nazev = "Devizový účet"},
                     {.id = 9, .akz = 0, .cislo = "2000145402", .nazev = "Zrušený účet"}};
    return card;
  }
};

// A plain copy of one qCash row, so that the whole list can be compared at once.
struct Balance {
  Text ucet;
  Decimal stav;
  Text mena;
  Text nazev;
  Text ucet_2;
  bool operator==(const Balance&) const = default;
};

// GoogleTest finds this operator through the namespace of Balance and uses it to print a readable
// list when the comparison fails.
std::ostream& operator<<(std::ostream& out, const Balance& b) {
  return out << b.ucet << " " << b.stav.to_string(2) << " " << b.mena << " " << b.nazev << " " << b.ucet_2;
}

TEST_F(CashDeskQueriesTest, BalancesOfEveryListedDesk) {
  OneCompany company;
  // The host holds only a pointer, so the card source must live until the query has run.
  host.tc.companies = &company;
  // Home desk: the latest date wins over a line written later under an earlier date, and on
  // that date the highest position.
  store_line("211000", Date::ymd(2024, 3, 14), 1, Decimal(1000));
  store_line("211000", Date::ymd(2024, 3, 14), 3, Decimal(1300));
  store_line("211000", Date::ymd(2024, 3, 14), 2, Decimal(1200));
  store_line("211000", Date::ymd(2024, 3, 13), 9, Decimal(900));
  // Foreign desk of list 101: balance in its currency.
  store_line("211100", Date::ymd(2024, 3, 14), 1, Decimal(2530), Decimal(100));
  // Bank accounts kept as desks: named from the company's account, currency from the bank row.
  store_line("221000", Date::ymd(2024, 3, 1), 1, Decimal(50000));
  store_bank("221000", "", 7);
  // Both amounts are stored, and the EUR desk must show the 1000 of its own currency, not 25300.
  store_line("221100", Date::ymd(2024, 3, 1), 1, Decimal(25300), Decimal(1000));
  store_bank("221100", "EUR", 8);
  // Neither a list-101 row nor a bank row of a listed company account.
  store_line("211999", Date::ymd(2024, 3, 1), 1, Decimal(5));
  store_line("221200", Date::ymd(2024, 3, 1), 1, Decimal(6));
  // This desk does have a bank row, but it leads to account 9, whose akz is 0.
  store_bank("221200", "", 9);

  pokladna cash(context);
  ASSERT_TRUE(cash.dej_zustatky_pok());
  ASSERT_EQ(session.selected_alias(), "qCash");
  std::vector<Balance> balances;
  for (const Row& r : session.table("qCash").all())
    balances.push_back({r[qcash::ucet], r[qcash::stav], r[qcash::mena], r[qcash::nazev], r[qcash::ucet_2]});
  // The comparison also fixes the order of the desks, by account. The last field equals the first
  // two digits of the account, such as 21 for 211000.
  const std::vector<Balance> expected = {
      {"211000", Decimal(1300), "Kč", "Pokladna Kolín", "21"},
      {"211100", Decimal(100), "EUR", "Pokladna EUR", "21"},
      {"221000", Decimal(50000), "Kč", "19-2000145399 Provozní účet", "22"},
      {"221100", Decimal(1000), "EUR", "2000145401 Devizový účet", "22"},
  };
  EXPECT_EQ(balances, expected);
  EXPECT_FALSE(session.is_open("fi_fina"));
  EXPECT_FALSE(session.is_open("fi_banky"));
}

TEST_F(CashDeskQueriesTest, BalancesUseTheCallersTablesAndLeaveThemOpen) {
  store_line("211000", Date::ymd(2024, 3, 14), 1, Decimal(700));
  Table& lines = open_as_host("fi_fina");
  // Never committed: its 750 of 15 March must win over the stored 700 of 14 March, which shows
  // that the query reads through the caller's open table.
  Row pending = lines.append();  // the caller's pending line is seen
  lines.set(pending, fi_fina::subsystem, "POK");
  lines.set(pending, fi_fina::ucet, "211000");
  lines.set(pending, fi_fina::datum, Date::ymd(2024, 3, 15));
  lines.set(pending, fi_fina::kon_stav, Decimal(750));
  pokladna cash(context);
  ASSERT_TRUE(cash.dej_zustatky_pok());
  EXPECT_TRUE(session.is_open("fi_fina"));
  // The session records that the table was open before the query; a table found open stays open
  // afterwards.
  EXPECT_TRUE(cash.state.common.session.found_open(SessionTable::fi_fina));
  // Reads without moving first, so the query must leave the cursor standing on its first desk.
  const Row first = session.table("qCash").current();
  EXPECT_EQ(first[qcash::stav], Decimal(750));
}

TEST_F(CashDeskQueriesTest, BalancesWhenATableCannotOpenGiveCode91) {
  // With the folder gone and the data path pointing to a place that does not exist, the query has
  // no tables to open.
  std::filesystem::remove_all(layout.accounting_folder());
  host.tc.cfn_tcdata = (host.folder.path() / "nowhere").string() + "/";
  pokladna cash(context);
  EXPECT_FALSE(cash.dej_zustatky_pok());
  EXPECT_EQ(cash.result().kodchyby, result_code::tables_not_opened);
  EXPECT_EQ(cash.result().popischyby,
            "Nepodařilo se otevření tabulek v rámci metody objektu. [pokladna.dej_zustatky_pok]");
  EXPECT_EQ(cash.result().noveID, -1);
}

TEST_F(CashDeskQueriesTest, TimeStampsTakeTheSummerOffsetFromItsFirstToItsLastInstant) {
  // 2024: summer time from 31 March 02:00:00 to 27 October 03:00:00.
  struct Case {
    // Built from a day and the seconds since its midnight: 2 * 3600 - 1 is 01:59:59, the last
    // second before summer time.
    DateTime at;
    const char* stamp;
  };
  const Case cases[] = {
      {DateTime(Date::ymd(2024, 3, 31), 2 * 3600), "2024-03-31T02:00:00+02:00"},
      {DateTime(Date::ymd(2024, 3, 31), 2 * 3600 - 1), "2024-03-31T01:59:59+01:00"},
      {DateTime(Date::ymd(2024, 10, 27), 3 * 3600), "2024-10-27T03:00:00+02:00"},
      {DateTime(Date::ymd(2024, 10, 27), 3 * 3600 + 1), "2024-10-27T03:00:01+01:00"},
      {DateTime(Date::ymd(2025, 1, 5), 8 * 3600 + 5 * 60 + 7), "2025-01-05T08:05:07+01:00"},
      {DateTime(Date::ymd(2025, 3, 30), 2 * 3600), "2025-03-30T02:00:00+02:00"},  // 2025: the 30th
      {DateTime(Date::ymd(2025, 3, 29), 12 * 3600), "2025-03-29T12:00:00+01:00"},
  };
  pokladna cash(context);
  for (const Case& c : cases) EXPECT_EQ(cash.nastav_cas(c.at), c.stamp);
}

TEST_F(CashDeskQueriesTest, TimeStampsOfADateOrOfNothingTakeTheClock) {
  // The test clock stands at 15 March 2024, 09:00:00 UTC: 10:00:00 on the station.
  pokladna cash(context);
  pohledavka invoice(context);
  // A date without a time takes the time of day from the clock but the offset from its own day:
  // July gets +02:00 although the clock stands in March.
  EXPECT_EQ(cash.nastav_cas(Date::ymd(2024, 7, 1)), "2024-07-01T10:00:00+02:00");
  EXPECT_EQ(cash.nastav_cas(), "2024-03-15T10:00:00+01:00");
  // An empty date or date-time counts as no argument, so both day and time come from the clock.
  EXPECT_EQ(cash.nastav_cas(Date{}), "2024-03-15T10:00:00+01:00");
  EXPECT_EQ(invoice.nastav_cas(DateTime{}), "2024-03-15T10:00:00+01:00");
  // 19 characters of date and time plus 6 of offset.
  EXPECT_EQ(text::length(cash.nastav_cas()), 25u);
}

}  // namespace
}  // namespace dilna::testing
