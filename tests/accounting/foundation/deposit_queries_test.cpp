// The queries of stored documents: the deposits of job orders, a customer's debt, one invoice
// with its rows, and moving a deposit invoice to another job order.
#include <gtest/gtest.h>

#include "accounting/foundation/deposit_queries.h"
#include "schema/cash.h"
#include "schema/invoices.h"
#include "support/accounting_fixture.h"
#include "support/store_faults.h"

namespace dilna::testing {
namespace {

// The defaults make one unpaid invoice of customer 1001: 1000 + 210 VAT = 1210, issued 1 March and
// due 14 March 2024. The debt tests count on these amounts, so changing a default changes their
// expected sums. Tests name just the fields that differ, and designated initializers must follow
// the declaration order.
struct Invoice {
  Int id;
  Text number;
  Text type = "F";
  Date issued = Date::ymd(2024, 3, 1);
  Date due = Date::ymd(2024, 3, 14);
  Decimal base = Decimal(1000);
  Decimal vat = Decimal(210);
  Decimal paid = Decimal();
  Text state = "N";
  Text ico = "27081753";
  Int customer = 1001;
  std::vector<std::pair<Text, Text>> rows = {};  // job order and row kind of each row
};

// The job order is written to the document's single row, the other fields to its header. With no
// card part the deposit query reports payment "H"; a card part equal to the total gives "K".
struct CashDocument {
  Int id;
  Text number;
  Text type = "Z";
  Text job_order = "Z000123";
  Decimal total = Decimal(500);
  Decimal card = Decimal();
  Text purpose = "záloha na opravu";
  Text note = "";
  Date date = Date::ymd(2024, 3, 2);
};

// The helpers write documents through the host's own tables, commit and close them, and the tests
// then let a `zalohy` object open the stored tables itself. The debt, invoice and move fixtures
// below derive from this one.
class DepositQueriesTest : public AccountingTest {
 protected:
  // Header and rows are joined by the same id_fak and subsystem, so both must carry inv.id and
  // "VYF". An invoice with an empty `rows` gets a header alone, which is enough for the debt
  // queries but leaves nothing to find by job order.
  void store(const Invoice& inv) {
    Table& headers = open_as_host("fi_hlav");
    Table& rows = open_as_host("fi_radky");
    Row h = headers.append();
    headers.set(h, fi_hlav::id_fak, inv.id);
    headers.set(h, fi_hlav::subsystem, "VYF");
    headers.set(h, fi_hlav::cis_fak, inv.number);
    headers.set(h, fi_hlav::typ_fak, inv.type);
    headers.set(h, fi_hlav::dat_pr_od, inv.issued);
    headers.set(h, fi_hlav::dat_zd_pl, inv.issued);
    headers.set(h, fi_hlav::dat_splat, inv.due);
    headers.set(h, fi_hlav::cast_cel, inv.base);
    headers.set(h, fi_hlav::cast_dane, inv.vat);
    headers.set(h, fi_hlav::cast_sum, inv.base + inv.vat);
    headers.set(h, fi_hlav::uhrazeno, inv.paid);
    headers.set(h, fi_hlav::sparovano, inv.state);
    headers.set(h, fi_hlav::ico_organ, inv.ico);
    headers.set(h, fi_hlav::id_organ, inv.customer);
    headers.set(h, fi_hlav::naz_organ1, "Stavby Polák a syn s.r.o.");
    headers.set(h, fi_hlav::dan_udaj, "D");
    headers.set(h, fi_hlav::zp_platby, "P");
    headers.set(h, fi_hlav::ucet_pred, "H1");
    // Differs from the "200" on the rows so that the invoice query test can tell the header's
    // centre from the row's.
    headers.set(h, fi_hlav::stredisko, "100");
    Int line = 1;
    for (const auto& [order, kind] : inv.rows) {
      Row r = rows.append();
      rows.set(r, fi_radky::id_fak, inv.id);
      rows.set(r, fi_radky::subsystem, "VYF");
      rows.set(r, fi_radky::cis_fak, inv.number);
      rows.set(r, fi_radky::cis_radku, line);
      rows.set(r, fi_radky::druh_radku, kind);
      rows.set(r, fi_radky::kalkul_vz, order);
      // The increment has to come after cis_radku was set above, so that number and text agree:
      // the second row has cis_radku 2 and the text "řádek 2".
      rows.set(r, fi_radky::pol_text, "řádek " + std::to_string(line++));
      rows.set(r, fi_radky::id_apl, Int{106});
      rows.set(r, fi_radky::dph_proc, Decimal(21));
      rows.set(r, fi_radky::stredisko, "200");
    }
    ASSERT_TRUE(headers.commit());
    ASSERT_TRUE(rows.commit());
    // Closed so that the query under test starts without them; a table left open here would also
    // break the tests that expect no open alias afterwards.
    session.close("fi_hlav");
    session.close("fi_radky");
  }

  // The live and archive tables take the same fields, so one body fills either pair. The user (1
  // or 7) and the VAT rate (21 or 15) depend on the pair, which lets a test see from an entry
  // which tables it was read from.
  void store(const CashDocument& doc, bool archived = false) {
    Table& headers = open_as_host(archived ? "afi_plat" : "fi_plat");
    Table& rows = open_as_host(archived ? "afi_polo" : "fi_polo");
    Row h = headers.append();
    headers.set(h, fi_plat::id_doklad, doc.id);
    headers.set(h, fi_plat::subsystem, "POK");
    headers.set(h, fi_plat::cis_doklad, doc.number);
    headers.set(h, fi_plat::typ_dok, doc.type);
    headers.set(h, fi_plat::datum, doc.date);
    headers.set(h, fi_plat::cast_cel, doc.total);
    headers.set(h, fi_plat::cast_b_d, doc.total);
    headers.set(h, fi_plat::cast_karta, doc.card);
    headers.set(h, fi_plat::ucel, doc.purpose);
    headers.set(h, fi_plat::poznamka, doc.note);
    headers.set(h, fi_plat::uzi_id, archived ? Int{7} : Int{1});
    Row r = rows.append();
    rows.set(r, fi_polo::id_fak, doc.id);
    rows.set(r, fi_polo::subsystem, "POK");
    rows.set(r, fi_polo::cis_dok, doc.number);
    rows.set(r, fi_polo::kalkul_vz, doc.job_order);
    rows.set(r, fi_polo::dph_proc, archived ? Decimal(15) : Decimal(21));
    ASSERT_TRUE(headers.commit());
    ASSERT_TRUE(rows.commit());
    // Closing by alias fits whichever pair was opened above.
    session.close(headers.alias());
    session.close(rows.alias());
  }

  // The sample job order Z000123 with its documents.
  void store_job_order() {
    // Two rows of the same order on one invoice: the deposit queries must list the invoice once,
    // with the text of its first row.
    store(Invoice{.id = 11, .number = "ZF2400011", .type = "Z", .rows = {{"Z000123", "U"}, {"Z000123", "U"}}});
    store(Invoice{.id = 12, .number = "FV2400012", .type = "F", .rows = {{"Z000123", "P"}}});
    store(Invoice{.id = 13, .number = "PR2400013", .type = "R", .rows = {{"Z000123", "P"}}});
    store(Invoice{.id = 14, .number = "ZF2400014", .type = "Z", .rows = {{"Z000999", "U"}}});  // another order
    store(Invoice{.id = 15,
                  .number = "ZF2300015",
                  .type = "Z",
                  .issued = Date::ymd(2023, 1, 5),
                  .rows = {{"Z000123", "U"}}});  // before the range
    store(CashDocument{.id = 21, .number = "PP2400021"});
    store(CashDocument{.id = 22, .number = "PP2400022", .type = "F", .card = Decimal(500)});
    // Stored in the archive with an empty purpose, so its text has to come from the note. Its 2023
    // date also keeps it out of the queries limited to 2024.
    store(
        CashDocument{
            .id = 23, .number = "PP2300023", .purpose = "", .note = "stará záloha", .date = Date::ymd(2023, 5, 2)},
        true);
  }

  // Documents of other job orders and customers, each table in one commit: a query that
  // scans instead of seeking reads them all.
  // Orders that sort before and after Z000123 without beginning with it.
  static Text unrelated_order(Int i) { return (i % 2 == 0 ? "Y" : "Z9") + std::to_string(100000 + i); }

  // Each table gets `count` rows, so 300 gives 1,800 over the six tables. The ids from 1000 and
  // 3000, the customers from 5000 and the registration numbers from "41000000" stay clear of the
  // sample documents, so the expected counts don't change and just the number of rows read can.
  void store_unrelated(Int count) {
    Table& invoice_headers = open_as_host("fi_hlav");
    Table& invoice_rows = open_as_host("fi_radky");
    for (Int i = 0; i < count; ++i) {
      const Int id = 1000 + i;
      Row h = invoice_headers.append();
      invoice_headers.set(h, fi_hlav::id_fak, id);
      invoice_headers.set(h, fi_hlav::subsystem, "VYF");
      invoice_headers.set(h, fi_hlav::typ_fak, "Z");
      invoice_headers.set(h, fi_hlav::dat_pr_od, Date::ymd(2024, 3, 1));
      invoice_headers.set(h, fi_hlav::dat_splat, Date::ymd(2024, 3, 1));
      invoice_headers.set(h, fi_hlav::cast_cel, Decimal(100));
      invoice_headers.set(h, fi_hlav::ico_organ, "4" + std::to_string(1000000 + i));
      invoice_headers.set(h, fi_hlav::id_organ, 5000 + i);
      Row r = invoice_rows.append();
      invoice_rows.set(r, fi_radky::id_fak, id);
      invoice_rows.set(r, fi_radky::subsystem, "VYF");
      // For i = 0 this is "Y100000" and for i = 1 "Z9100001", so a key range for Z000123 has
      // neighbours on both sides.
      invoice_rows.set(r, fi_radky::kalkul_vz, unrelated_order(i));
    }
    ASSERT_TRUE(invoice_headers.commit());
    ASSERT_TRUE(invoice_rows.commit());
    for (const auto& [headers_name, rows_name] : {std::pair{"fi_plat", "fi_polo"}, std::pair{"afi_plat", "afi_polo"}}) {
      Table& headers = open_as_host(headers_name);
      Table& rows = open_as_host(rows_name);
      for (Int i = 0; i < count; ++i) {
        const Int id = 3000 + i;
        Row h = headers.append();
        headers.set(h, fi_plat::id_doklad, id);
        headers.set(h, fi_plat::subsystem, "POK");
        headers.set(h, fi_plat::typ_dok, "Z");
        headers.set(h, fi_plat::datum, Date::ymd(2024, 3, 2));
        Row r = rows.append();
        rows.set(r, fi_polo::id_fak, id);
        rows.set(r, fi_polo::subsystem, "POK");
        rows.set(r, fi_polo::kalkul_vz, unrelated_order(i));
      }
      ASSERT_TRUE(headers.commit());
      ASSERT_TRUE(rows.commit());
    }
    // The row counts taken afterwards start with the tables closed, as after the `store` helpers.
    session.close_all();
  }

  // Works just for queries that leave a list in pVysledek; std::get throws when the variant holds
  // a cursor name, as after dej_select_zaloh. It also checks that the reported count equals the
  // length of the list. That check is an EXPECT because ASSERT macros need a function returning
  // void.
  static std::vector<Text> numbers(const zalohy& q) {
    std::vector<Text> out;
    for (const DepositEntry& e : std::get<std::vector<DepositEntry>>(q.pVysledek)) out.push_back(e.cis_dok);
    EXPECT_EQ(static_cast<Int>(out.size()), q.pocet_zaloh);
    return out;
  }
};

TEST_F(DepositQueriesTest, TheDepositsOfAJobOrderComeInvoicesFirstThenCashThenArchive) {
  store_job_order();
  zalohy q(context);
  // Operation 2 takes type "Z" of both invoices and cash. Of the sample order that leaves invoice
  // 11 and cash 21: 12, 13 and 22 have other types, 15 and 23 lie before 2024, and 14 belongs to
  // another order.
  ASSERT_TRUE(q.dej_vystavene_zalohy(106, "Z000123", 2, Date::ymd(2024, 1, 1), Date::ymd(2024, 12, 31)));
  EXPECT_EQ(numbers(q), (std::vector<Text>{"ZF2400011", "PP2400021"}));

  ASSERT_TRUE(q.dej_vystavene_zalohy(106, " Z000123 ", 2));  // the whole range when no dates
  // Within the invoices the order is not by date: the one from March 2024 comes before the one
  // from January 2023. The ASSERT guards the indexes used below.
  ASSERT_EQ(numbers(q), (std::vector<Text>{"ZF2400011", "ZF2300015", "PP2400021", "PP2300023"}));
  const auto& entries = std::get<std::vector<DepositEntry>>(q.pVysledek);
  const DepositEntry& invoice = entries[0];  // from its first row and its header
  EXPECT_EQ(invoice.dat_vys, Date::ymd(2024, 3, 1));
  EXPECT_EQ(invoice.id_dok, 11);
  EXPECT_EQ(invoice.cast_sdph, Decimal(1210));
  EXPECT_EQ(invoice.pol_text, "řádek 1");
  EXPECT_EQ(invoice.subsystem, "VYF");
  EXPECT_EQ(invoice.dph_proc, Decimal(21));
  EXPECT_EQ(invoice.naz_organ, "Stavby Polák a syn s.r.o.");
  // The job-order number is the row's as stored, padded to its 20 characters.
  EXPECT_EQ(invoice.kalkul_vz, "Z000123             ");
  const DepositEntry& cash = entries[2];
  EXPECT_EQ(cash.platba, "POK");
  // The stored cash header has no pairing state. The entry still says "U", and its paid amount is
  // the whole total of 500.
  EXPECT_EQ(cash.sparovano, "U");
  EXPECT_EQ(cash.zp_platby, "H");
  EXPECT_EQ(cash.pol_text, "záloha na opravu");
  EXPECT_EQ(cash.uhrazeno, Decimal(500));
  const DepositEntry& archived = entries[3];
  EXPECT_EQ(archived.dph_proc, Decimal(15));
  EXPECT_EQ(archived.uzi_id, 7);
  EXPECT_EQ(archived.pol_text, "stará záloha");  // the note when there is no purpose
  EXPECT_EQ(cash.kalkul_vz, "Z000123             ");
  EXPECT_EQ(archived.kalkul_vz, "Z000123             ");
}

TEST_F(DepositQueriesTest, TheOperationChoosesTheDocumentTypes) {
  store_job_order();
  struct Case {
    Int operation;
    std::vector<Text> numbers;
  };
  // Operation 1 takes each type in the sample, 3 takes "R" invoices and "Z" cash, 4 adds the "Z"
  // invoices to those, and 9 takes "F" of both kinds.
  const Case cases[] = {
      {1, {"ZF2400011", "FV2400012", "PR2400013", "PP2400021", "PP2400022"}},
      {3, {"PR2400013", "PP2400021"}},
      {4, {"ZF2400011", "PR2400013", "PP2400021"}},
      {9, {"FV2400012", "PP2400022"}},
  };
  // One object serves all the cases, so each call has to replace the list and count of the call
  // before it.
  zalohy q(context);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    ASSERT_TRUE(q.dej_vystavene_zalohy(106, "Z000123", c.operation, Date::ymd(2024, 1, 1), Date::ymd(2024, 12, 31)));
    EXPECT_EQ(numbers(q), c.numbers);
  }
  // Entry 1 is PP2400022, whose card part of 500 equals its total.
  ASSERT_TRUE(q.dej_vystavene_zalohy(106, "Z000123", 9, Date::ymd(2024, 1, 1), Date::ymd(2024, 12, 31)));
  EXPECT_EQ(std::get<std::vector<DepositEntry>>(q.pVysledek)[1].zp_platby, "K");  // paid wholly by card
}

TEST_F(DepositQueriesTest, ADeletedDocumentRowIsNotReturned) {
  store_job_order();
  Table& rows = open_as_host("fi_polo");
  // Searching by the job order alone removes the rows of both live cash documents, 21 and 22.
  // Their headers stay, which shows that a header without a row of the order is not listed.
  for (Row row : rows.find(fi_polo::KAL_ID_FAK, Text("Z000123"))) rows.remove(row);
  ASSERT_TRUE(rows.commit());
  session.close("fi_polo");
  zalohy q(context);
  ASSERT_TRUE(q.dej_vystavene_zalohy(106, "Z000123", 2, Date::ymd(2024, 1, 1), Date::ymd(2024, 12, 31)));
  EXPECT_EQ(numbers(q), std::vector<Text>{"ZF2400011"});
}

TEST_F(DepositQueriesTest, TheQueryClosesTheDocumentTablesItFindsOpen) {
  // The query does not restore what it found: after the call the caller's fi_hlav is closed, so a
  // caller that still needs the table has to open it again.
  open_as_host("fi_hlav");
  zalohy q(context);
  ASSERT_TRUE(q.dej_vystavene_zalohy(106, "Z000123", 2));
  EXPECT_FALSE(session.is_open("fi_hlav"));
  EXPECT_TRUE(session.aliases().empty());
}

TEST_F(DepositQueriesTest, ArgumentsOfTheWrongKindAndMissingTables) {
  zalohy q(context);
  // A missing first argument is refused by the return value alone, with the code still `ok`. A
  // caller that checks only kodchyby would miss it.
  EXPECT_FALSE(q.dej_vystavene_zalohy(std::nullopt, "Z000123"));
  EXPECT_EQ(q.result.kodchyby, result_code::ok);

  q.folders.OgCesta_data1 = host.tc.cfn_tcdata + "nikde\\";
  // tichy_chod suppresses the message box but not the code and text. The same failure is repeated
  // below with it off and then shows exactly one box.
  q.tichy_chod = true;
  EXPECT_FALSE(q.dej_vystavene_zalohy(106, "Z000123"));
  EXPECT_EQ(q.result.kodchyby, result_code::tables_not_opened);
  EXPECT_EQ(q.result.popischyby, "Nepodařilo se otevření tabulek.");
  EXPECT_TRUE(host.ui.boxes().empty());
  q.tichy_chod = false;
  EXPECT_FALSE(q.dej_vystavene_zalohy(106, "Z000123"));
  ASSERT_EQ(host.ui.boxes().size(), 1U);
  EXPECT_EQ(host.ui.boxes()[0].style, box_style::ok | box_style::stop_icon);
}

namespace selection {
constexpr Field<Text> kalkul{"kalkul", 20};
constexpr Field<Text> other{"other", 20};
constexpr FieldInfo fields[] = {kalkul};
constexpr FieldInfo other_fields[] = {other};
constexpr TableDef table{"vyber", fields};
// Has the same cursor name but no `kalkul` field, for the case where the selection is open yet
// names no job orders.
constexpr TableDef without_key{"vyber", other_fields};
}  // namespace selection

TEST_F(DepositQueriesTest, TheDepositsAreReadThroughTheJobOrderAndIdKeys) {
  store_job_order();
  store_unrelated(300);
  zalohy q(context);
  // rows_read is a running total of the session, so the cost of one call is the difference of two
  // readings.
  const Int before = session.rows_read();
  ASSERT_TRUE(q.dej_vystavene_zalohy(106, "Z000123", 1));
  ASSERT_EQ(q.pocet_zaloh, 7);  // invoices 11, 12, 13 and 15, cash 21 and 22, archived 23
  // The order's 8 rows and a header for each of its 7 documents, give or take the end of a
  // range; a scan of any of the 1,800 unrelated rows would read hundreds.
  EXPECT_LE(session.rows_read() - before, 20);

  const Int before_selection = session.rows_read();
  Table& wanted = session.create_cursor("vyber", selection::table);
  Row order = wanted.append();
  wanted.set(order, selection::kalkul, "Z000123");
  ASSERT_TRUE(q.dej_select_zaloh({}, {}, Text("vyber"), 1));
  ASSERT_EQ(q.pocet_zaloh, 7);
  // The limit is a little higher than the 20 above because the selection itself has to be read
  // too.
  EXPECT_LE(session.rows_read() - before_selection, 25);
}

TEST_F(DepositQueriesTest, TheSelectionQueryCoversEveryListedJobOrder) {
  store_job_order();
  store(Invoice{.id = 16,
                .number = "ZF2500016",
                .type = "Z",
                .issued = Date::ymd(2025, 6, 1),
                .rows = {{"Z000999", "U"}}});  // more than a year ahead
  Table& orders = session.create_cursor("vyber", selection::table);
  // The result follows the selection: ZF2400014 of Z000999 comes before the invoices of Z000123.
  // The blank entry adds nothing and does not stop the entry after it.
  for (const char* order : {"Z000999", "", "Z000123"}) {
    Row row = orders.append();
    orders.set(row, selection::kalkul, order);
  }
  zalohy q(context);
  ASSERT_TRUE(q.dej_select_zaloh(Text("27081753"), Int{1001}, Text("vyber"), 2));
  ASSERT_TRUE(std::holds_alternative<Text>(q.pVysledek));
  // This query leaves the name of a cursor in pVysledek instead of a list, so the documents are
  // read from that cursor.
  EXPECT_EQ(std::get<Text>(q.pVysledek), "cStav_Zaloh");
  EXPECT_EQ(q.pocet_zaloh, 5);
  std::vector<Text> found;
  for (const Row& row : session.table("cStav_Zaloh").all()) found.push_back(row[fi_polo::cis_dok]);
  EXPECT_EQ(found, (std::vector<Text>{"ZF2400014", "ZF2400011", "ZF2300015", "PP2400021", "PP2300023"}));
}

TEST_F(DepositQueriesTest, TheSelectionQueryNeedsAnOpenSelection) {
  zalohy q(context);
  EXPECT_FALSE(q.dej_select_zaloh({}, {}, Text("nic"), 2));
  EXPECT_EQ(q.result.kodchyby, result_code::no_selection);
  EXPECT_EQ(q.result.popischyby, "Chybi select");
  EXPECT_EQ(q.result.noveID, -1);

  store_job_order();
  session.create_cursor("vyber", selection::without_key).append();
  // A selection without the job-order field is no error: the call succeeds with a count of 0,
  // although the sample documents are stored.
  ASSERT_TRUE(q.dej_select_zaloh({}, {}, Text("vyber"), 1));
  EXPECT_EQ(q.pocet_zaloh, 0);
}

class DebtQueriesTest : public DepositQueriesTest {
 protected:
  // Invoices 31 to 36 belong to customer 1001 and 37 to another. Each totals 1210. Number 35, in
  // state "S", is counted in none of the modes tested, and 36 has 210 paid, so 1000 is left.
  void SetUp() override {
    // Today is 15 March 2024.
    store(Invoice{.id = 31, .number = "FV2400031", .due = Date::ymd(2024, 3, 14)});  // due yesterday
    store(Invoice{.id = 32, .number = "FV2400032", .due = Date::ymd(2024, 3, 15)});  // due today
    store(Invoice{.id = 33, .number = "FV2400033", .due = Date{}});                  // no due date
    store(Invoice{.id = 34, .number = "FV2400034", .paid = Decimal(1210), .state = "U"});
    store(Invoice{.id = 35, .number = "FV2400035", .state = "S"});
    store(Invoice{.id = 36, .number = "FV2400036", .due = Date::ymd(2024, 4, 15), .paid = Decimal(210), .state = "C"});
    store(Invoice{.id = 37, .number = "FV2400037", .ico = "2708175", .customer = 1003});  // a shorter number
  }
};

TEST_F(DebtQueriesTest, TheModesCountTheirInvoices) {
  struct Case {
    Int mode;
    bool older;
    Int count;
    Decimal sum;
  };
  // Mode 0 finds just 31. Mode 1 finds 31, 32 and 36, so 1210 + 1210 + 1000 = 3420. Mode 2 adds
  // the paid 34, which raises the count to 4 but not the sum. The older form in mode 0 finds 31,
  // 32 and 33.
  const Case cases[] = {
      {0, false, 1, Decimal(1210)},             // only the one due yesterday
      {1, false, 3, Decimal(1210 * 2 + 1000)},  // every unpaid one with a due date
      {2, false, 4, Decimal(1210 * 2 + 1000)},  // the paid one counts with nothing left
      {7, false, 1, Decimal(1210)},             // out of range: mode 0
      {0, true, 3, Decimal(1210 * 3)},          // the older form: due today and no due date too
  };
  zalohy q(context);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    ASSERT_TRUE(c.older ? q.dej_dluh(Text("27081753"), 1, false, c.mode)
                        : q.dej_dluh1(Text("27081753"), 1, false, c.mode));
    EXPECT_EQ(q.poc_fak_dluh, c.count);
    EXPECT_EQ(q.castka_dluhu, c.sum);
  }
}

TEST_F(DebtQueriesTest, TheListHoldsEachDebtInvoice) {
  zalohy q(context);
  // Type 2 looks the customer up by its integer id, type 1 by its registration number as text. The
  // third argument is true here because the test reads the list, not just the count and sum.
  ASSERT_TRUE(q.dej_dluh1(Int{1001}, 2, true, 1));
  const auto& list = std::get<std::vector<DebtEntry>>(q.pVysledek);
  ASSERT_EQ(list.size(), 3U);
  EXPECT_EQ(list[0].cis_fak, "FV2400031           ");  // as stored, in its 20 characters
  EXPECT_EQ(list[0].dni_po_splatnosti, 1);
  EXPECT_EQ(list[0].zbyva, Decimal(1210));
  // The header stores "H1"; the entry carries just "H".
  EXPECT_EQ(list[0].ucet_pred, "H");
  EXPECT_EQ(list[2].cis_fak, "FV2400036           ");
  // Invoice 36 is due on 15 April, 31 days after today, so the days overdue are negative.
  EXPECT_EQ(list[2].dni_po_splatnosti, -31);
  EXPECT_EQ(list[2].zbyva, Decimal(1000));
  EXPECT_FALSE(session.is_open("fi_hlav"));
}

TEST_F(DebtQueriesTest, ARegistrationNumberMatchesWhole) {
  zalohy q(context);
  // "2708175" is the beginning of "27081753", so a search by prefix would also count the other
  // customer's invoices. Just invoice 37 may match.
  ASSERT_TRUE(q.dej_dluh1(Text("2708175"), 1, false, 2));
  EXPECT_EQ(q.poc_fak_dluh, 1);
  // An empty number is accepted and finds nothing, rather than matching every customer.
  ASSERT_TRUE(q.dej_dluh1(Text(""), 1, false, 2));
  EXPECT_EQ(q.poc_fak_dluh, 0);
}

TEST_F(DebtQueriesTest, TheDebtIsReadThroughTheCustomerKeys) {
  store_unrelated(300);
  zalohy q(context);
  struct Case {
    CustomerIdent ident;
    Int type;
    bool older;
  };
  const Case cases[] = {{Text("27081753"), 1, false}, {Int{1001}, 2, false}, {Text("27081753"), 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const Int before = session.rows_read();
    ASSERT_TRUE(c.older ? q.dej_dluh(c.ident, c.type, false, 2) : q.dej_dluh1(c.ident, c.type, false, 2));
    EXPECT_EQ(q.poc_fak_dluh, 4);
    // The customer's 6 headers, give or take the end of the range, not the 300 others.
    EXPECT_LE(session.rows_read() - before, 8);
  }
}

TEST_F(DebtQueriesTest, AnIdentOfTheWrongKindIsRefused) {
  zalohy q(context);
  const std::pair<CustomerIdent, Int> cases[] = {{Int{1001}, 1}, {Text("1001"), 2}, {Text("1001"), 5}, {{}, 2}};
  for (const auto& [ident, type] : cases) {
    // Cleared before each case so that the code and text checked below come from this call.
    q.result = {};
    EXPECT_FALSE(q.dej_dluh1(ident, type));
    EXPECT_EQ(q.result.kodchyby, 99);
    EXPECT_EQ(q.result.popischyby, "Nesoulad předaných datových typů.");
  }
}

class InvoiceQueryTest : public DepositQueriesTest {
 protected:
  void SetUp() override {
    host.tc.cfn_dataroot = host.tc.cfn_tcdata;  // this query reads the data root's accounting folder
    // Kind "N" marks the cost rows, so two of the three rows should come back. The slash in the
    // number matters for the test that names a file after it.
    store(Invoice{.id = 41, .number = "FV24/0041", .rows = {{"Z1", "P"}, {"Z1", "N"}, {"Z1", "T"}}});
    store(Invoice{.id = 42, .number = "FV24/00410", .rows = {{"Z1", "P"}}});
    store(Invoice{.id = 43, .number = "FV2400043", .rows = {{"Z1", "N"}}});
  }
};

TEST_F(InvoiceQueryTest, TheInvoiceComesWithItsRowsButNotItsCostRows) {
  zalohy q(context);
  ASSERT_TRUE(q.dej_fakturu(Text("FV24/0041"), std::nullopt));  // the whole number: not FV24/00410
  std::vector<Row> records = session.table("vyfakt").all().all();
  ASSERT_EQ(records.size(), 2U);
  EXPECT_EQ(records[0][fi_hlav::cis_fak], "FV24/0041");
  EXPECT_EQ(records[0][fi_hlav::stredisko], "100");            // the header's centre
  // Header and row both have a field stredisko; in the joined result the row's is found under the
  // name "stredis".
  EXPECT_EQ(records[0].value("stredis"), Value(Text("200")));  // the row's
  EXPECT_EQ(records[1][fi_radky::druh_radku], "T");
  // Pins the width of the joined result, so a column added or dropped fails here.
  EXPECT_EQ(records[0].fields().size(), 83U);
  EXPECT_FALSE(session.is_open("fi_hlav"));

  ASSERT_TRUE(q.dej_fakturu(std::nullopt, Int{42}));
  EXPECT_EQ(session.table("vyfakt").all().all().size(), 1U);
}

TEST_F(InvoiceQueryTest, RefusalsOfTheInvoiceQuery) {
  struct Case {
    std::optional<Text> number;
    std::optional<Int> id;
    Int code;
  };
  // A number that is given is checked even when the id is good: an empty number with id 41 is
  // refused. "FV24" begins stored numbers but equals none, so it is not found.
  const Case cases[] = {
      {std::nullopt, std::nullopt, result_code::argument_types},
      {Text(""), Int{41}, result_code::argument_values},
      {std::nullopt, Int{0}, result_code::argument_values},
      {std::nullopt, Int{43}, result_code::not_found},  // only cost rows
      {Text("FV24"), std::nullopt, result_code::not_found},
  };
  zalohy q(context);
  for (const Case& c : cases) {
    q.result = {};
    EXPECT_FALSE(q.dej_fakturu(c.number, c.id));
    EXPECT_EQ(q.result.kodchyby, c.code);
    EXPECT_EQ(q.result.noveID, -1);
  }
}

TEST_F(InvoiceQueryTest, ACopyNamedByTheNumberStaysInItsFolder) {
  zalohy q(context);
  const std::string folder = (host.folder.path() / "export").string();
  // With a folder but no name, the copy is named "FV" plus the number with its slash replaced:
  // "FV24/0041" becomes "FVFV24_0041". A slash left in would point into a subfolder.
  ASSERT_TRUE(q.dej_fakturu(std::nullopt, Int{41}, folder, std::nullopt));
  EXPECT_FALSE(session.is_open("vyfakt"));
  // Separate connections and a separate session read the copy from disk, independently of the
  // session that wrote it.
  Connections others;
  DataSession reader(others);
  Table& copy = reader.open(host.folder.path() / "export" / "FVFV24_0041", {.alias = "copy"});
  EXPECT_EQ(copy.all().all().size(), 2U);
}

class AdvanceMoveTest : public DepositQueriesTest {
 protected:
  void SetUp() override {
    store(Invoice{.id = 51, .number = "ZF2400051", .type = "Z", .rows = {{"Z000123", "U"}, {"Z000123", "U"}}});
  }
};

TEST_F(AdvanceMoveTest, TheDepositMovesToTheNewJobOrder) {
  zalohy q(context);
  // The old order is matched without its leading blank. The two queries below show the deposit
  // once under the new order and no longer under the old one, so both of its rows were changed.
  ASSERT_TRUE(q.change_advance(Int{51}, Text(" Z000123"), Text("Z000200"), std::nullopt));
  ASSERT_TRUE(q.dej_vystavene_zalohy(106, "Z000200", 2));
  EXPECT_EQ(numbers(q), std::vector<Text>{"ZF2400051"});
  ASSERT_TRUE(q.dej_vystavene_zalohy(106, "Z000123", 2));
  EXPECT_EQ(q.pocet_zaloh, 0);
  ASSERT_TRUE(q.change_advance(std::nullopt, Text("Z000200"), Text("Z000300"), Text("ZF2400051")));
  // Still two rows after two moves: they are changed in place, not copied.
  EXPECT_EQ(stored_rows("fi_radky"), 2U);
}

TEST_F(AdvanceMoveTest, RefusalsOfTheMove) {
  zalohy q(context);
  // Invoice 51 exists but belongs to Z000123. The old order has to match as well as the id, or the
  // deposit counts as not found.
  EXPECT_FALSE(q.change_advance(Int{51}, Text("Z000999"), Text("Z000200"), std::nullopt));
  EXPECT_EQ(q.result.kodchyby, result_code::not_found);
  EXPECT_EQ(q.result.popischyby, "Záloha nebyla nalezena.");
  ASSERT_EQ(host.ui.boxes().size(), 1U);
  EXPECT_EQ(host.ui.boxes()[0].title, "Exchange zálohy");

  // A blank new order is refused whether the deposit is named by id or by number.
  for (const auto& [id, number] : {std::pair{std::optional<Int>{51}, std::optional<Text>{}},
                                   std::pair{std::optional<Int>{}, std::optional<Text>{"ZF2400051"}}}) {
    EXPECT_FALSE(q.change_advance(id, Text("Z000123"), Text(" "), number));
    EXPECT_EQ(q.result.kodchyby, result_code::argument_values);
  }
  EXPECT_FALSE(q.change_advance(std::nullopt, Text("Z000123"), Text("Z1"), std::nullopt));
  EXPECT_EQ(q.result.kodchyby, result_code::argument_types);
}

TEST_F(AdvanceMoveTest, AFailedCommitMovesNothing) {
  // Opened beforehand so that the table outlives the failed call and its pending changes can be
  // checked below.
  open_as_host("fi_radky");
  faults(installation()).fail_commit_of = stored_name("fi_radky");
  zalohy q(context);
  EXPECT_FALSE(q.change_advance(Int{51}, Text("Z000123"), Text("Z000200"), std::nullopt));
  // Cleared at once so that later commits work again.
  faults(installation()).fail_commit_of.clear();
  EXPECT_EQ(q.result.kodchyby, result_code::advance_not_moved);
  // The failed move must leave no pending edits in the caller's table, or the caller's next commit
  // would store them.
  EXPECT_FALSE(session.table("fi_radky").changed());
  session.close("fi_radky");
  ASSERT_TRUE(q.dej_vystavene_zalohy(106, "Z000123", 2));
  EXPECT_EQ(q.pocet_zaloh, 1);
}

}  // namespace
}  // namespace dilna::testing
