// Corrections of stored invoices: the same id and number, booked afresh, on the real tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "accounting/writers/running_balance.h"
#include "base/codepage.h"
#include "invoice_fixture.h"

namespace dilna::testing {
namespace {

// Stores an invoice, writes it again in correction mode and reads the tables back to see that the
// id and number survive while the header, lines, open items, journal and deposit register describe
// only the new state. A test gets the id and number from write(), then fills a second pohledavka
// on the same context and names that number in cis_opr_fa. A posted invoice can be corrected only
// after set_switch(11, 'A'); without it the write ends with code 3 and the stored rows must stay
// as they were. The checks read whole tables, so a leftover of the first version shows up as an
// extra row or a wrong total.
class CorrectionTest : public InvoiceTest {
 protected:
  CorrectionTest() {
    Table& lists = open_as_host("ci_polo", Buffering::none);
    // The loop does not stop at a match: a row that fits both the list and the item number gets
    // the account.
    for (Row row : lists.all().all())
      if (row[ci_polo::cislo_ci] == 202 && text::trim(row[ci_polo::cislo_po]) == "106")
        lists.set(row, ci_polo::hod7, Text("324000"));
    // Closed again so that no test starts with this table open in the session.
    session.close("ci_polo");
  }

  // The switch at a position of ob_dorov_tx, counted from 1.
  void set_switch(int position, char letter) {
    // The value is written without table buffering, so it is in the table before the writer reads
    // its settings; no commit follows.
    Table& settings = open_as_host("uc_nast", Buffering::none);
    Row row = settings.all().all().front();
    std::string value = row[uc_nast::ob_dorov_tx];
    // A value shorter than the position is padded with spaces first, since the letter must land on
    // an existing character. With 4 characters and position 11 the result is the 4 characters, 6
    // spaces and the letter. The position must be at least 1, because the index is one less.
    if (value.size() < std::size_t(position)) value.resize(position, ' ');
    value[position - 1] = letter;
    settings.set(row, uc_nast::ob_dorov_tx, value);
    session.close("uc_nast");
  }

  // EXPECT_TRUE is used because a fatal ASSERT cannot stand in a function that returns a value.
  // The message carries the writer's own code and text, which tell more than the false result.
  std::pair<Int, Text> write(pohledavka& invoice) {
    EXPECT_TRUE(invoice.zapispohledavku()) << invoice.result().kodchyby << " " << invoice.result().popischyby;
    return {invoice.result().noveID, *invoice.result().number_text()};
  }

  // The labour line at 3 hours: 1500 + 315.
  void three_hours(pohledavka& invoice) {
    // The line and the totals are separate inputs, so they must be changed together: 3 hours at
    // 500 give the base 1500, 21 % of it is 315, and the sum is 1815.
    invoice.state._polozky.front().quantity = Decimal(3);
    invoice.state.in._dph_zak_z = Decimal(1500);
    invoice.state.in._dph_zak_d = Decimal(315);
    invoice.state.in._cast_cel = Decimal(1815);
  }

  // Joins the text of the files in the log folder. The directory iterator promises no order, so
  // callers may look for fragments but not for what comes first. A folder that was never created
  // gives an empty string.
  std::string change_log() const {
    std::string all;
    const std::filesystem::path folder = layout.root / "system" / "102" / "log";
    if (!std::filesystem::exists(folder)) return all;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      std::ifstream in(entry.path());
      std::stringstream s;
      s << in.rdbuf();
      // The log is stored in code page 1250; it is converted so that the Czech literals in the
      // tests can be found in it.
      all += codepage::from_cp1250(s.str());
    }
    return all;
  }

  // Filters by an id column and keeps the order in which stored() returned the rows; the caller
  // decides which column identifies the document.
  std::vector<Row> rows_of(std::string_view table, const Field<Int>& id, Int value) {
    std::vector<Row> found;
    for (const Row& row : stored(table))
      if (row[id] == value) found.push_back(row);
    return found;
  }

  // Adds up the lines of the whole journal table, not of one document. A side of "M" goes to debit
  // and anything else to credit; the conditional picks the variable that the amount is added to.
  // Were the first journal left beside the second after a correction from 1210 to 1815, the result
  // would be 3025.
  Decimal journal_total() {
    Decimal debit, credit;
    for (const Row& line : stored("uc_radky"))
      (text::trim(line[uc_radky::strana]) == "M" ? debit : credit) += line[uc_radky::castka];
    EXPECT_EQ(debit, credit);
    return debit;
  }
  void expect_balanced(const Decimal& total) { EXPECT_EQ(journal_total(), total) << journal_total().to_string(2); }
};

TEST_F(CorrectionTest, APostedInvoiceIsRewrittenUnderItsIdAndNumberAndPostedAfresh) {
  // Set before the first write, so both writes run under the same settings.
  set_switch(11, 'A');
  pohledavka original(context);
  fill(original);
  const auto [id, number] = write(original);

  // The correction starts from a fresh object, so nothing in memory links it to the original; the
  // number in cis_opr_fa is the only tie.
  pohledavka corrected(context);
  fill(corrected);
  three_hours(corrected);
  // A user other than the one who made the invoice, so that the maker (1) and the corrector (7)
  // can be told apart in the header.
  corrected.writer._uzi_id = 7;
  ASSERT_TRUE(corrected.zapispohledavku({.oprava = true, .cis_opr_fa = number}))
      << corrected.result().kodchyby << " " << corrected.result().popischyby;
  EXPECT_EQ(corrected.result().noveID, id);
  EXPECT_EQ(*corrected.result().number_text(), number);

  const std::vector<Row> headers = stored("fi_hlav");
  ASSERT_EQ(headers.size(), 1u);
  EXPECT_EQ(headers[0][fi_hlav::cast_sum], Decimal(1815));
  EXPECT_EQ(headers[0][fi_hlav::uzi_id], 1);  // who made it stays
  EXPECT_EQ(headers[0][fi_hlav::uzi_id_o], 7);
  EXPECT_TRUE(headers[0][fi_hlav::zauctovano]);
  const std::vector<Row> rows = stored("fi_radky");
  // One row each here and in the open items below: the correction replaces the old rows instead of
  // adding new ones next to them.
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][fi_radky::mnozstvi], Decimal(3));
  const std::vector<Row> items = stored("fi_parov");
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0][fi_parov::castka], Decimal(1815));
  EXPECT_EQ(text::trim(items[0][fi_parov::doklad_1]), number);
  expect_balanced(Decimal(1815));  // the first journal is gone
  for (const Row& journal : stored("uc_hlav")) EXPECT_EQ(text::trim(journal[uc_hlav::cis_dok]), number);

  const std::string log = change_log();
  // The log holds both states under the same number: the old one with total 1210,00 and VAT
  // 210,00, the new one with 1815,00 and 315,00. Amounts are written with a decimal comma.
  EXPECT_NE(log.find("VYF;I;Oprava původní stav;" + number + ";"), std::string::npos) << log;
  EXPECT_NE(log.find(";1210,00;210,00;"), std::string::npos) << log;
  EXPECT_NE(log.find("VYF;I;Oprava nový stav;" + number + ";"), std::string::npos) << log;
  EXPECT_NE(log.find(";1815,00;315,00;"), std::string::npos) << log;
}

// The document XML does not catch an unwritable folder. The writer first logs the correction's
// new state and ends its call as after a success, its own transaction committed; only then does
// the error reach the host.
TEST_F(CorrectionTest, AnUnwritableXmlFolderIsReportedOnlyAfterTheChangeLogAndTheCommit) {
  set_switch(11, 'A');
  pohledavka original(context);
  fill(original);
  const auto [id, number] = write(original);
  std::filesystem::create_directories(layout.root / "out");
  std::ofstream(layout.root / "out" / "blocked") << "x";  // a file where the folder should be
  pohledavka corrected(context);
  fill(corrected);
  three_hours(corrected);
  corrected.state.in._xml_gener = true;
  corrected.state.in._xml_logo = false;
  // The path leads through a regular file, so the file system cannot create the folder below it.
  corrected.state.in._xml_path = (layout.root / "out" / "blocked" / "xml").string() + "/";
  // The call must neither throw nor return false. The failed XML shows only in the result code, so
  // a host that looks at the return value alone would miss it.
  ASSERT_NO_THROW(EXPECT_TRUE(corrected.zapispohledavku({.oprava = true, .cis_opr_fa = number})));
  EXPECT_EQ(corrected.result().kodchyby, 201);
  // Level 0 means that no transaction is left open, so the 1815 read next is committed.
  EXPECT_EQ(connections.level(), 0);
  EXPECT_EQ(stored("fi_hlav").front()[fi_hlav::cast_sum], Decimal(1815));
  EXPECT_EQ(corrected.result().noveID, id);
  EXPECT_NE(change_log().find("VYF;I;Oprava nový stav;" + number + ";"), std::string::npos);
}

// The switch is left alone here, so the posted original blocks the correction. The old total 1210,
// the quantity 2 and the balanced journal of 1210 show that the refusal came without a partial
// rewrite.
TEST_F(CorrectionTest, APostedInvoiceStaysAsItWasWhenCorrectionsMayNotUnpost) {
  pohledavka original(context);
  fill(original);
  const auto [id, number] = write(original);
  pohledavka corrected(context);
  fill(corrected);
  three_hours(corrected);
  EXPECT_FALSE(corrected.zapispohledavku({.oprava = true, .cis_opr_fa = number}));
  EXPECT_EQ(corrected.result().kodchyby, 3);
  EXPECT_EQ(stored("fi_hlav").front()[fi_hlav::cast_sum], Decimal(1210));
  EXPECT_EQ(stored("fi_radky").front()[fi_radky::mnozstvi], Decimal(2));
  expect_balanced(Decimal(1210));
}

// A refused correction leaves nothing in the host's buffers when no transaction is open, also
// when the caller would have ended a successful write's transaction: the host's next commit of
// the open items must not delete the stored invoice's.
TEST_F(CorrectionTest, ARefusedCorrectionLeavesTheHostsBuffersAsTheyWere) {
  pohledavka original(context);
  fill(original);
  const auto [id, number] = write(original);
  // The host holds the open items under table buffering, where changes wait until commit(). A
  // deletion that the refused write left behind would wait there too and be carried out by the
  // host's next commit.
  Table& open_items = open_as_host("fi_parov", Buffering::table_optimistic, "");
  pohledavka corrected(context);
  fill(corrected);
  three_hours(corrected);
  corrected.state.in._end_my_trans = true;
  EXPECT_FALSE(corrected.zapispohledavku({.oprava = true, .cis_opr_fa = number}));
  EXPECT_EQ(corrected.result().kodchyby, 3);
  EXPECT_EQ(session.connections().level(), 0);
  // This looks at the buffer itself; the commit and the row count after it show the effect in the
  // stored table.
  EXPECT_FALSE(open_items.changed());
  ASSERT_TRUE(open_items.commit());
  EXPECT_EQ(stored_rows("fi_parov"), 1u);
}

// The host's own pending change in a table the refused write also changed stays the host's, and
// only the write's changes are dropped: its next commit stores its new row and deletes nothing.
TEST_F(CorrectionTest, ARefusedCorrectionKeepsTheHostsOwnPendingChanges) {
  pohledavka original(context);
  fill(original);
  const auto [id, number] = write(original);
  Table& open_items = open_as_host("fi_parov", Buffering::table_optimistic, "");
  // The host's row is appended before the correction runs, so the buffer already holds a change
  // that dropping everything would lose.
  Row own = open_items.append();
  open_items.set(own, fi_parov::doklad_1, Text("HOST1"));
  pohledavka corrected(context);
  fill(corrected);
  three_hours(corrected);
  EXPECT_FALSE(corrected.zapispohledavku({.oprava = true, .cis_opr_fa = number}));
  EXPECT_EQ(corrected.result().kodchyby, 3);
  // The host's row must still be waiting. After the commit both numbers are stored: a missing
  // invoice number would mean that the write's deletion was kept, a missing HOST1 that the host's
  // row was dropped with it.
  EXPECT_TRUE(open_items.changed());
  ASSERT_TRUE(open_items.commit());
  std::vector<Text> numbers;
  for (const Row& row : stored("fi_parov")) numbers.push_back(text::trim(row[fi_parov::doklad_1]));
  EXPECT_EQ(numbers, (std::vector<Text>{number, "HOST1"}));
}

TEST_F(CorrectionTest, AnInvoiceThatDoesNotExistIsNotCorrected) {
  pohledavka corrected(context);
  fill(corrected);
  // A number that no invoice begins with turns the call into a new invoice keeping the number.
  ASSERT_TRUE(corrected.zapispohledavku({.oprava = true, .cis_opr_fa = Text("FV249999")}))
      << corrected.result().popischyby;
  EXPECT_EQ(*corrected.result().number_text(), "FV249999");
}

// Adds deposit invoices, and final invoices that apply them, to the correction helpers. The
// constructor allows posted invoices to be corrected in each of these tests.
class DepositCorrectionTest : public CorrectionTest {
 protected:
  DepositCorrectionTest() { set_switch(11, 'A'); }

  // Turns the standard invoice into a deposit invoice of type "Z" whose one line carries the whole
  // base. A base of 1000 gives VAT 210 and a total of 1210. The VAT is set before the total, which
  // reads it back.
  std::pair<Int, Text> write_deposit(const Decimal& base) {
    pohledavka deposit(context);
    fill(deposit);
    deposit.state.in._typ_fak = "Z";
    deposit.state.in._dph_zak_z = base;
    deposit.state.in._dph_zak_d = base * Decimal(21) / Decimal(100);
    deposit.state.in._cast_cel = base + *deposit.state.in._dph_zak_d;
    deposit.state._polozky = {{.kind = LineKind::advance_payment,
                               .name = Text("Záloha"),
                               .quantity = Decimal(1),
                               .unit_price = base,
                               .vat_rate = Decimal(21),
                               .plant = Text("1")}};
    return write(deposit);
  }

  // The labour line becomes 2 hours at 1000, and the second line takes 1000 off again. The totals
  // from fill() still fit: 2000 less 1000 is a base of 1000, with VAT 1210. The deposit line uses
  // ordinary line fields for its link: name holds the deposit's number and mechanic its id.
  void fill_final(pohledavka& invoice, Int deposit_id, const Text& deposit_number) {
    fill(invoice);
    invoice.state._polozky.front().unit_price = Decimal(1000);
    invoice.state._polozky.push_back({.kind = LineKind::deposit_application,
                                      .name = deposit_number,
                                      .unit = Text("VYF"),
                                      .quantity = Decimal(1),
                                      .unit_price = Decimal(-1000),
                                      .vat_rate = Decimal(21),
                                      .plant = Text("1"),
                                      .mechanic = deposit_id});
  }
};

TEST_F(DepositCorrectionTest, AFinalInvoiceCorrectedAppliesItsDepositAgainAndOwesTheSameRest) {
  const auto [deposit_id, deposit_number] = write_deposit(Decimal(1000));
  pohledavka invoice(context);
  fill_final(invoice, deposit_id, deposit_number);
  const auto [id, number] = write(invoice);
  // Taken before the correction as the value to compare with. It includes the deposit's own
  // journal, since the sum runs over the whole table.
  const Decimal posted = journal_total();

  pohledavka corrected(context);
  fill_final(corrected, deposit_id, deposit_number);
  ASSERT_TRUE(corrected.zapispohledavku({.oprava = true, .cis_opr_fa = number}))
      << corrected.result().kodchyby << " " << corrected.result().popischyby;

  // One application of the whole deposit, by the new deposit row.
  const std::vector<Row> entry = rows_of("fi_zaloh", fi_zaloh::id_zal, deposit_id);
  ASSERT_EQ(entry.size(), 1u);
  EXPECT_EQ(entry[0][fi_zaloh::zapocteno], Decimal(1000));
  const std::vector<Row> rows = rows_of("fi_radky", fi_radky::id_fak, id);
  ASSERT_EQ(rows.size(), 2u);
  // Lines are stored in the order they were given, so rows[1] is the deposit line. The register
  // must name this new row, not the one that the correction replaced.
  EXPECT_EQ(entry[0][fi_zaloh::id_radku_fa], rows[1][fi_radky::id_radek]);
  // 2420 of work, 1210 of it paid by the deposit: partly paid, 1210 open.
  const Row header = rows_of("fi_hlav", fi_hlav::id_fak, id).front();
  EXPECT_EQ(header[fi_hlav::cast_sum], Decimal(2420));
  EXPECT_EQ(header[fi_hlav::uhrazeno], Decimal(1210));
  EXPECT_EQ(text::trim(header[fi_hlav::sparovano]), "C");
  // Sorted by date, so that the paid part comes first and the open part second.
  std::vector<Row> item = in_date_order(open_item_rows, rows_of("fi_parov", fi_parov::id_doklad_1, id));
  ASSERT_EQ(item.size(), 2u);
  EXPECT_EQ(item[0][fi_parov::splaceno], Decimal(1210));
  EXPECT_EQ(item[1][fi_parov::castka], Decimal(1210));
  expect_balanced(posted);  // posted once again, not twice
  expect_open_item_holds(id);
  expect_deposit_holds(deposit_id, Decimal(1000));
}

// A deposit invoice paid in full keeps its payment through a correction, and stays paid.
TEST_F(DepositCorrectionTest, APaidDepositInvoiceCorrectedStaysPaid) {
  const auto [deposit_id, deposit_number] = write_deposit(Decimal(1000));
  {
    // The payment is entered by hand in both places that record it, the open item and the header.
    // They must agree: 1210 paid in each, and the header's state "U".
    Table& items = open_as_host("fi_parov", Buffering::none);
    for (Row row : items.find(fi_parov::XID_1, deposit_id).all()) {
      items.set(row, fi_parov::splaceno, Decimal(1210));
      items.set(row, fi_parov::datum_2, Date::ymd(2024, 3, 20));
      items.set(row, fi_parov::subsystem_2, "BAN");
    }
    session.close("fi_parov");
    Table& headers = open_as_host("fi_hlav", Buffering::none);
    for (Row row : headers.find(fi_hlav::XID_FAK, deposit_id).all()) {
      headers.set(row, fi_hlav::uhrazeno, Decimal(1210));
      headers.set(row, fi_hlav::sparovano, "U");
    }
    session.close("fi_hlav");
  }
  pohledavka corrected(context);
  // The correction repeats the deposit's amounts unchanged, so the payment of 1210 still covers
  // the whole total.
  fill(corrected);
  corrected.state.in._typ_fak = "Z";
  corrected.state.in._dph_zak_z = Decimal(1000);
  corrected.state.in._dph_zak_d = Decimal(210);
  corrected.state.in._cast_cel = Decimal(1210);
  corrected.state._polozky = {{.kind = LineKind::advance_payment,
                               .name = Text("Záloha"),
                               .quantity = Decimal(1),
                               .unit_price = Decimal(1000),
                               .vat_rate = Decimal(21),
                               .plant = Text("1")}};
  ASSERT_TRUE(corrected.zapispohledavku({.oprava = true, .cis_opr_fa = deposit_number}))
      << corrected.result().kodchyby << " " << corrected.result().popischyby;
  const Row header = rows_of("fi_hlav", fi_hlav::id_fak, deposit_id).front();
  EXPECT_EQ(header[fi_hlav::uhrazeno], Decimal(1210));
  EXPECT_EQ(text::trim(header[fi_hlav::sparovano]), "U");
  const std::vector<Row> item = rows_of("fi_parov", fi_parov::id_doklad_1, deposit_id);
  ASSERT_EQ(item.size(), 1u);  // the payment, and nothing open
  EXPECT_EQ(item[0][fi_parov::splaceno], Decimal(1210));
  expect_open_item_holds(deposit_id);
  expect_deposit_holds(deposit_id, Decimal(1000));
}

TEST_F(DepositCorrectionTest, ADepositInvoiceIsCorrectedOnlyWhileNothingOfItIsApplied) {
  const auto [deposit_id, deposit_number] = write_deposit(Decimal(1000));
  {
    pohledavka corrected(context);  // the deposit doubled while nothing of it is applied
    fill(corrected);
    corrected.state.in._typ_fak = "Z";
    corrected.state.in._dph_zak_z = Decimal(2000);
    corrected.state.in._dph_zak_d = Decimal(420);
    corrected.state.in._cast_cel = Decimal(2420);
    corrected.state._polozky = {{.kind = LineKind::advance_payment,
                                 .name = Text("Záloha"),
                                 .quantity = Decimal(1),
                                 .unit_price = Decimal(2000),
                                 .vat_rate = Decimal(21),
                                 .plant = Text("1")}};
    ASSERT_TRUE(corrected.zapispohledavku({.oprava = true, .cis_opr_fa = deposit_number}))
        << corrected.result().kodchyby << " " << corrected.result().popischyby;
  }
  std::vector<Row> entry = rows_of("fi_zaloh", fi_zaloh::id_zal, deposit_id);
  // The doubled deposit replaces its register row; a second row would make the old 1000 available
  // as well.
  ASSERT_EQ(entry.size(), 1u);
  EXPECT_EQ(entry[0][fi_zaloh::castka], Decimal(2000));
  EXPECT_EQ(text::trim(entry[0][fi_zaloh::cis_zal]), deposit_number);
  expect_open_item_holds(deposit_id);
  expect_deposit_holds(deposit_id, Decimal(2000));

  pohledavka invoice(context);
  // Applies 1000 of the 2000, which leaves an application and a free rest of 1000. From here on
  // the deposit is in use.
  fill_final(invoice, deposit_id, deposit_number);
  write(invoice);
  pohledavka again(context);
  fill(again);
  again.state.in._typ_fak = "Z";
  EXPECT_FALSE(again.zapispohledavku({.oprava = true, .cis_opr_fa = deposit_number}));
  // Code 19 is the refusal for a deposit already applied, distinct from the code 3 of a posted
  // invoice that may not be corrected.
  EXPECT_EQ(again.result().kodchyby, 19);
  EXPECT_EQ(again.result().popischyby,
            "Zálohová Faktura č. " + deposit_number + " je již uplaněna jako záloha, nelze opravit/stornovat.");
  entry = rows_of("fi_zaloh", fi_zaloh::id_zal, deposit_id);
  EXPECT_EQ(entry.size(), 2u);  // the application and the free rest stay
  // The 1000 applied and the 1000 free still add up to the deposit's full base.
  expect_deposit_holds(deposit_id, Decimal(2000));
}

}  // namespace
}  // namespace dilna::testing
