// Cancellations and credit notes of stored invoices, on the real tables.
#include <gtest/gtest.h>

#include "accounting/writers/running_balance.h"
#include "invoice_fixture.h"
#include "io/files.h"
#include "support/raising_numbering.h"

namespace dilna::testing {
namespace {

class CancellationTest : public InvoiceTest {
 protected:
  CancellationTest() {
    host.tc.dwkdate = Date::ymd(2024, 3, 15);
    Table& lists = open_as_host("ci_polo", Buffering::none);
    for (Row row : lists.all().all())
      if (row[ci_polo::cislo_ci] == 202 && text::trim(row[ci_polo::cislo_po]) == "106")
        lists.set(row, ci_polo::hod7, Text("324000"));
    session.close("ci_polo");
  }

  std::pair<Int, Text> write_invoice() {
    pohledavka invoice(context);
    fill(invoice);
    EXPECT_TRUE(invoice.zapispohledavku()) << invoice.result().popischyby;
    return {invoice.result().noveID, *invoice.result().number_text()};
  }

  bool reverse(pohledavka& reversal, const Text& number, bool credit_note) {
    reversal.writer._uzi_id = 1;
    reversal.state.in._cislo_fak = devhost::sample_series::invoices;  // as the reload of the invoice gives it
    return reversal.zapispohledavku({.cis_opr_fa = number, .storno = true, .dobropis = credit_note});
  }

  std::vector<Row> rows_of(std::string_view table, const Field<Int>& id, Int value) {
    std::vector<Row> found;
    for (const Row& row : stored(table))
      if (row[id] == value) found.push_back(row);
    return found;
  }

  Decimal journal_total() {
    Decimal debit, credit;
    for (const Row& line : stored("uc_radky"))
      (text::trim(line[uc_radky::strana]) == "M" ? debit : credit) += line[uc_radky::castka];
    EXPECT_EQ(debit, credit);
    return debit;
  }

  void expect_no_temporary_number() {
    for (const Row& r : stored("fi_hlav")) EXPECT_FALSE(text::starts_with(r[fi_hlav::cis_fak], "New"));
    for (const Row& r : stored("fi_radky")) EXPECT_FALSE(text::starts_with(r[fi_radky::cis_fak], "New"));
    for (const Row& r : stored("fi_parov")) EXPECT_FALSE(text::starts_with(r[fi_parov::doklad_1], "New"));
    for (const Row& r : stored("fi_zaloh")) EXPECT_FALSE(text::starts_with(r[fi_zaloh::cis_fak], "New"));
    for (const Row& r : stored("uc_radky")) EXPECT_FALSE(text::starts_with(r[uc_radky::cis_dok], "New"));
  }
};

TEST_F(CancellationTest, ACancellationSettlesBothInvoicesAndLeavesNothingPosted) {
  const auto [id, number] = write_invoice();
  pohledavka cancel(context);
  ASSERT_TRUE(reverse(cancel, number, false)) << cancel.result().kodchyby << " " << cancel.result().popischyby;
  const Int new_id = cancel.result().noveID;
  const Text new_number = *cancel.result().number_text();
  EXPECT_NE(new_id, id);
  EXPECT_NE(new_number, number);

  const Row source = rows_of("fi_hlav", fi_hlav::id_fak, id).front();
  EXPECT_EQ(source[fi_hlav::storno_dr], fi_hlav::cancelled);
  EXPECT_EQ(text::trim(source[fi_hlav::sparovano]), "S");
  EXPECT_EQ(source[fi_hlav::uhrazeno], Decimal(1210));
  EXPECT_FALSE(source[fi_hlav::zauctovano]);  // of the current month: un-posted
  const std::vector<Row> source_item = rows_of("fi_parov", fi_parov::id_doklad_1, id);
  ASSERT_EQ(source_item.size(), 1u);
  EXPECT_EQ(source_item[0][fi_parov::splaceno], Decimal(1210));

  const Row cancelling = rows_of("fi_hlav", fi_hlav::id_fak, new_id).front();
  EXPECT_EQ(cancelling[fi_hlav::cast_sum], Decimal(-1210));
  EXPECT_EQ(cancelling[fi_hlav::cast_dane], Decimal(-210));
  EXPECT_EQ(cancelling[fi_hlav::storno_dr], fi_hlav::cancelled);
  EXPECT_EQ(cancelling[fi_hlav::storno_id], id);
  EXPECT_EQ(text::trim(cancelling[fi_hlav::sparovano]), "S");
  EXPECT_EQ(text::trim(cancelling[fi_hlav::varib_sym]), new_number);
  EXPECT_FALSE(cancelling[fi_hlav::zauctovano]);
  const std::vector<Row> rows = rows_of("fi_radky", fi_radky::id_fak, new_id);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][fi_radky::mnozstvi], Decimal(2));  // the quantity keeps its sign
  EXPECT_EQ(rows[0][fi_radky::cena_jed], Decimal(-500));
  EXPECT_EQ(rows[0][fi_radky::cast_kc], Decimal(-1210));
  const std::vector<Row> item = rows_of("fi_parov", fi_parov::id_doklad_1, new_id);
  ASSERT_EQ(item.size(), 1u);
  EXPECT_EQ(item[0][fi_parov::castka], Decimal(-1210));
  EXPECT_EQ(item[0][fi_parov::splaceno], Decimal(-1210));
  EXPECT_TRUE(stored("uc_radky").empty());
  expect_no_temporary_number();
}

TEST_F(CancellationTest, ACreditNoteIsAnOpenPostedDocumentAndLeavesTheInvoiceOpen) {
  const auto [id, number] = write_invoice();
  const Decimal posted = journal_total();
  pohledavka credit(context);
  ASSERT_TRUE(reverse(credit, number, true)) << credit.result().kodchyby << " " << credit.result().popischyby;
  const Int new_id = credit.result().noveID;
  const Text new_number = *credit.result().number_text();
  const Row source = rows_of("fi_hlav", fi_hlav::id_fak, id).front();
  EXPECT_EQ(source[fi_hlav::storno_dr], fi_hlav::fully_credited);
  EXPECT_EQ(text::trim(source[fi_hlav::sparovano]), "N");
  EXPECT_EQ(rows_of("fi_parov", fi_parov::id_doklad_1, id).front()[fi_parov::castka], Decimal(1210));

  const Row note = rows_of("fi_hlav", fi_hlav::id_fak, new_id).front();
  EXPECT_EQ(note[fi_hlav::storno_dr], fi_hlav::not_cancelled);
  EXPECT_EQ(text::trim(note[fi_hlav::sparovano]), "N");
  EXPECT_TRUE(note[fi_hlav::zauctovano]);
  const std::vector<Row> item = rows_of("fi_parov", fi_parov::id_doklad_1, new_id);
  ASSERT_EQ(item.size(), 1u);
  EXPECT_EQ(item[0][fi_parov::castka], Decimal(-1210));
  EXPECT_TRUE(item[0][fi_parov::splaceno].is_zero());
  // The credit note's journal negates the invoice's on the same sides: the books balance and
  // the two documents' lines cancel out.
  EXPECT_TRUE(journal_total().is_zero());
  Decimal note_debit;
  for (const Row& line : stored("uc_radky"))
    if (line[uc_radky::id_prv_d] == new_id) {
      EXPECT_EQ(text::trim(line[uc_radky::cis_dok]), new_number);
      if (text::trim(line[uc_radky::strana]) == "M") note_debit += line[uc_radky::castka];
    }
  EXPECT_EQ(note_debit, -posted);
  expect_no_temporary_number();
}

// A credit note of an invoice in euros: its lines on accounts held in a currency carry the
// currency, the rate and their amount in euros, negated like the amounts: the receivable the
// header's total in euros, every other line its own amount at the rate.
TEST_F(CancellationTest, ACreditNoteInACurrencyNegatesTheCurrencyAmountsOfItsLines) {
  Table& chart = open_as_host("uc_osno", Buffering::none);
  for (Row account : chart.all().all())
    if (text::trim(account[uc_osno::cislo_uc]) == "311000" || text::trim(account[uc_osno::cislo_uc]) == "602000")
      chart.set(account, uc_osno::mena, Text("EUR"));
  session.close("uc_osno");
  pohledavka invoice(context);
  fill(invoice);
  invoice.writer._mena = Text("EUR");
  invoice.writer._kurz = Decimal(25);
  invoice.writer._jednotka = 1;
  invoice.writer._cast_kc_z = Decimal::parse("48.40");
  ASSERT_TRUE(invoice.zapispohledavku()) << invoice.result().kodchyby << " " << invoice.result().popischyby;
  pohledavka credit(context);
  ASSERT_TRUE(reverse(credit, *invoice.result().number_text(), true)) << credit.result().popischyby;

  struct Expected {
    const char* side;
    const char* account;
    const char* amount;
    const char* in_euros;  // "" for a line on an account held in crowns
  };
  const Expected expected[] = {{"M", "311000", "-1210", "-48.40"},  // the header's total in euros
                               {"D", "602000", "-1000", "-40.00"},  // 1000 / 25
                               {"D", "343021", "-210", ""}};
  std::vector<Row> lines;
  for (const Row& line : stored("uc_radky"))
    if (line[uc_radky::id_prv_d] == credit.result().noveID) lines.push_back(line);
  ASSERT_EQ(lines.size(), std::size(expected));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(expected[i].account);
    const Row& l = lines[i];
    EXPECT_EQ(text::trim(l[uc_radky::strana]), expected[i].side);
    EXPECT_EQ(text::trim(l[uc_radky::ucet]), expected[i].account);
    EXPECT_EQ(l[uc_radky::castka], *Decimal::parse(expected[i].amount));
    const bool in_currency = *expected[i].in_euros != '\0';
    EXPECT_EQ(text::trim(l[uc_radky::mena]), in_currency ? "EUR" : "");
    EXPECT_EQ(l[uc_radky::kurz], in_currency ? Decimal(25) : Decimal());
    EXPECT_EQ(l[uc_radky::castkacm], in_currency ? *Decimal::parse(expected[i].in_euros) : Decimal());
  }
}

// A credit note whose posting is refused is still written: it is numbered and stored unposted,
// and the refusal's code and text stay for the host.
TEST_F(CancellationTest, ACreditNoteWhosePostingIsRefusedIsStoredUnposted) {
  const auto [id, number] = write_invoice();
  Table& headers = open_as_host("fi_hlav", Buffering::none);
  Row source = *headers.first(fi_hlav::XID_FAK, id);
  headers.set(source, fi_hlav::ucet, Text{});
  session.close("fi_hlav");
  const std::size_t journals = stored("uc_hlav").size();
  pohledavka credit(context);
  ASSERT_TRUE(reverse(credit, number, true)) << credit.result().kodchyby << " " << credit.result().popischyby;
  EXPECT_EQ(credit.result().kodchyby, 901);
  EXPECT_EQ(credit.result().popischyby, "Není vyplněn účet hlavičky pohledávky. Nelze zaúčtovat");
  const Row note = rows_of("fi_hlav", fi_hlav::id_fak, credit.result().noveID).front();
  EXPECT_FALSE(note[fi_hlav::zauctovano]);
  EXPECT_FALSE(text::starts_with(note[fi_hlav::cis_fak], "New"));
  EXPECT_EQ(stored("uc_hlav").size(), journals);
}

// The new document takes the source's business fields only: its reminders, issuer, specific
// symbol, issue rate and export mark are those of a new row, and so is its rows' task id.
TEST_F(CancellationTest, TheNewDocumentDoesNotInheritTheSourcesBookkeepingMarks) {
  const auto [id, number] = write_invoice();
  Table& headers = open_as_host("fi_hlav", Buffering::none);
  Row source = *headers.first(fi_hlav::XID_FAK, id);
  headers.set(source, fi_hlav::upominka, Int{2});
  headers.set(source, fi_hlav::spec_sym, Text("4711"));
  headers.set(source, fi_hlav::vystavil, Text("Novák"));
  headers.set(source, fi_hlav::kurz_vyst, Decimal(25));
  headers.set(source, fi_hlav::export_, Int{1});
  headers.set(source, fi_hlav::objednavka, Text("OBJ-7"));
  session.close("fi_hlav");
  Table& rows = open_as_host("fi_radky", Buffering::none);
  Row row = *rows.first(fi_radky::ID_FAK, id);
  rows.set(row, fi_radky::id_ukol, Int{77});
  session.close("fi_radky");
  pohledavka credit(context);
  ASSERT_TRUE(reverse(credit, number, true)) << credit.result().kodchyby << " " << credit.result().popischyby;
  EXPECT_EQ(rows_of("fi_radky", fi_radky::id_fak, credit.result().noveID).front()[fi_radky::id_ukol], 0);
  const Row note = rows_of("fi_hlav", fi_hlav::id_fak, credit.result().noveID).front();
  EXPECT_EQ(note[fi_hlav::upominka], 0);
  EXPECT_EQ(text::trim(note[fi_hlav::spec_sym]), "");
  EXPECT_EQ(text::trim(note[fi_hlav::vystavil]), "");
  EXPECT_TRUE(note[fi_hlav::kurz_vyst].is_zero());
  EXPECT_EQ(note[fi_hlav::export_], 0);
  EXPECT_EQ(text::trim(note[fi_hlav::objednavka]), "OBJ-7");  // a business field of the source
  EXPECT_EQ(text::trim(note[fi_hlav::druh_fak]), "FV");
}

TEST_F(CancellationTest, ACreditNoteGivesTheAppliedDepositBackAndIsPartlySettledByIt) {
  // A deposit invoice of 1000 + 21 % and a final invoice of 2000 + 21 % that applies it.
  pohledavka deposit(context);
  fill(deposit);
  deposit.state.in._typ_fak = "Z";
  deposit.state._polozky = {{.kind = LineKind::advance_payment,
                             .name = Text("Záloha"),
                             .quantity = Decimal(1),
                             .unit_price = Decimal(1000),
                             .vat_rate = Decimal(21),
                             .plant = Text("1")}};
  ASSERT_TRUE(deposit.zapispohledavku()) << deposit.result().popischyby;
  const Int deposit_id = deposit.result().noveID;
  const Text deposit_number = *deposit.result().number_text();
  pohledavka invoice(context);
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
  ASSERT_TRUE(invoice.zapispohledavku()) << invoice.result().popischyby;

  pohledavka credit(context);
  ASSERT_TRUE(reverse(credit, *invoice.result().number_text(), true)) << credit.result().popischyby;
  const Int new_id = credit.result().noveID;

  // The deposit: its application, the reversal by the credit note's deposit row, and the freed 1000.
  const std::vector<Row> entry = rows_of("fi_zaloh", fi_zaloh::id_zal, deposit_id);
  ASSERT_EQ(entry.size(), 3u);
  const std::vector<Row> credit_rows = rows_of("fi_radky", fi_radky::id_fak, new_id);
  ASSERT_EQ(credit_rows.size(), 2u);
  Decimal free;
  int reversals = 0;
  for (const Row& row : entry) {
    if (row[fi_zaloh::id_fak] == new_id) {
      ++reversals;
      EXPECT_EQ(row[fi_zaloh::zapocteno], Decimal(-1000));
      EXPECT_EQ(row[fi_zaloh::id_radku_fa], credit_rows[1][fi_radky::id_radek]);
    }
    if (row[fi_zaloh::zapocteno].is_zero()) free += row[fi_zaloh::castka];
  }
  EXPECT_EQ(reversals, 1);
  EXPECT_EQ(free, Decimal(1000));

  // The credit note owes -2420, of which the deposit given back settles -1210.
  const Row note = rows_of("fi_hlav", fi_hlav::id_fak, new_id).front();
  EXPECT_EQ(note[fi_hlav::cast_sum], Decimal(-2420));
  EXPECT_EQ(note[fi_hlav::uhrazeno], Decimal(-1210));
  EXPECT_EQ(text::trim(note[fi_hlav::sparovano]), "C");
  const std::vector<Row> item = in_date_order(open_item_rows, rows_of("fi_parov", fi_parov::id_doklad_1, new_id));
  ASSERT_EQ(item.size(), 2u);
  EXPECT_EQ(item[0][fi_parov::splaceno], Decimal(-1210));
  EXPECT_EQ(item[0][fi_parov::id_doklad_2], deposit_id);
  EXPECT_TRUE(item[1][fi_parov::splaceno].is_zero());
  EXPECT_EQ(item[1][fi_parov::castka], Decimal(-1210));
  journal_total();
  expect_no_temporary_number();
}

// A deposit invoice whose register row is gone is cancelled on the account of the register's
// first row of issued invoices.
TEST_F(CancellationTest, ADepositInvoiceWithoutItsRegisterRowTakesTheRegistersFirstAccount) {
  auto deposit_invoice = [&] {
    pohledavka deposit(context);
    fill(deposit);
    deposit.state.in._typ_fak = "Z";
    deposit.state._polozky = {{.kind = LineKind::advance_payment,
                               .name = Text("Záloha"),
                               .quantity = Decimal(2),
                               .unit_price = Decimal(500),
                               .vat_rate = Decimal(21),
                               .plant = Text("1")}};
    EXPECT_TRUE(deposit.zapispohledavku()) << deposit.result().popischyby;
    return std::pair{deposit.result().noveID, *deposit.result().number_text()};
  };
  const auto [first_id, first_number] = deposit_invoice();
  const auto [id, number] = deposit_invoice();
  Table& register_rows = open_as_host("fi_zaloh", Buffering::none);
  for (Row row : register_rows.all().all()) {
    if (row[fi_zaloh::id_zal] == first_id) register_rows.set(row, fi_zaloh::ucet, Text("324900"));
    if (row[fi_zaloh::id_zal] == id) register_rows.remove(row);
  }
  session.close("fi_zaloh");
  pohledavka cancel(context);
  cancel.state.in._typ_fak = "Z";  // as the reload of the deposit invoice gives it
  ASSERT_TRUE(reverse(cancel, number, false)) << cancel.result().kodchyby << " " << cancel.result().popischyby;
  const std::vector<Row> entry = rows_of("fi_zaloh", fi_zaloh::id_zal, cancel.result().noveID);
  ASSERT_EQ(entry.size(), 1u);
  EXPECT_EQ(text::trim(entry[0][fi_zaloh::ucet]), "324900");
}

TEST_F(CancellationTest, RefusalsChangeNothing) {
  const auto [id, number] = write_invoice();
  pohledavka missing(context);
  EXPECT_FALSE(reverse(missing, text::left(number, 4), false));  // only the beginning of a number
  EXPECT_EQ(missing.result().kodchyby, 2);

  pohledavka first(context);
  ASSERT_TRUE(reverse(first, number, true));
  pohledavka second(context);  // strict checks: an invoice credited already is not reversed again
  EXPECT_FALSE(reverse(second, number, false));
  EXPECT_EQ(second.result().kodchyby, 4);
  EXPECT_EQ(second.result().noveID, -1);
  EXPECT_EQ(stored("fi_hlav").size(), 2u);
  EXPECT_EQ(rows_of("fi_hlav", fi_hlav::id_fak, id).front()[fi_hlav::storno_dr], fi_hlav::fully_credited);
}

// A reversal's protocol: a line for each refusal of the source invoice, and a final line with
// the result; the call's flags stand around the number it was given.
// A numbering that raises for the stock issue's series refuses the credit note with code 6: the
// source invoice stays as it was and nothing of the credit note is stored.
TEST_F(CancellationTest, ANumberingThatRaisesForTheStockIssueRefusesTheCreditNote) {
  const auto [id, number] = write_invoice();
  constexpr Int issue_series = 7;
  NumberingThatRaises raising(*numbering, issue_series);
  host.tc.numbering = &raising;
  pohledavka credit(context);
  credit.state.in._id_rad_vydej = issue_series;
  bool written = true;
  EXPECT_NO_THROW(written = reverse(credit, number, true));
  EXPECT_FALSE(written);
  EXPECT_EQ(credit.result().kodchyby, 6);
  EXPECT_EQ(connections.level(), 0);
  EXPECT_EQ(stored("fi_hlav").size(), 1u);
  EXPECT_EQ(rows_of("fi_hlav", fi_hlav::id_fak, id).front()[fi_hlav::storno_dr], fi_hlav::not_cancelled);
}

TEST_F(CancellationTest, TheProtocolTellsEachRefusalAndTheResult) {
  const auto [id, number] = write_invoice();
  const std::string cancel_flags = "True False";  // storno, no credit note
  struct Case {
    const char* what;
    Text given;
    bool result;
    const char* tag;
    std::string last;  // the result flag of the final line
  };
  const Case cases[] = {
      {"not found", "FV24", false, "sf1", ""},
      {"cancelled", number, true, "sf6", "True "},
      {"cancelled already, under strict checks", number, false, "sf2", ""},
  };
  int file = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pohledavka reversal(context);
    keep_protocol(reversal, "protokol" + std::to_string(++file) + ".txt");
    EXPECT_EQ(reverse(reversal, c.given, false), c.result) << reversal.result().popischyby;
    const std::vector<std::string> lines = protocol_lines(reversal);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::string(c.tag) + " False" + text::padded(c.given, 15) + cancel_flags + c.last);
    EXPECT_TRUE(text::starts_with(lines[1], "kl1 ")) << lines[1];
  }
}

TEST_F(CancellationTest, TheSecondDocumentXmlTakesACancellationWhateverTheTypesItAsksFor) {
  // The settings ask for deposit invoices only: the invoice of type F is skipped, its
  // cancellation is exported all the same.
  const std::filesystem::path out = layout.root / "out" / "xml2";
  io::make_folders(layout.system_folder() / "102" / "files");
  io::write_file((layout.system_folder() / "102" / "files" / "exp_xml2.ini").string(), out.string() + "/\r\nR\r\n");
  const auto [id, number] = write_invoice();
  EXPECT_FALSE(io::exists(out.string()));
  pohledavka cancel(context);
  ASSERT_TRUE(reverse(cancel, number, false)) << cancel.result().popischyby;
  ASSERT_EQ(io::list_folder(out.string()).size(), 1u);
  EXPECT_NE(io::list_folder(out.string()).front().name.find(*cancel.result().number_text()), std::string::npos);
}

}  // namespace
}  // namespace dilna::testing
