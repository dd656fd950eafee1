// A job order paid in advance: a deposit invoice enters the deposit register, a final invoice
// applies it, and a correction's release gives it back. Every step on the workshop's real tables.
#include <gtest/gtest.h>

#include "accounting/writers/running_balance.h"
#include "invoice_fixture.h"

namespace dilna::testing {
namespace {

// Runs the invoice writer end to end and then reads the stored rows back to compare them field by
// field. The constructor first puts account 324000 into the operation's list row, so both kinds of
// invoice meet it when they are written. write_deposit stores the first document and returns its
// id and number; fill_final puts those two values into the deducting line, so a final invoice can
// be filled only once a deposit exists. Each test also runs the balance check, which reads whole
// tables and therefore covers every document the test wrote.
class DepositStoryTest : public InvoiceTest {
 protected:
  DepositStoryTest() {
    // The workshop's operation books deposits on 324000.
    Table& lists = open_as_host("ci_polo", Buffering::none);
    // Both conditions are needed because the loop walks all lists in the table. The key is trimmed
    // so that the comparison holds whether or not the stored text is padded.
    for (Row row : lists.all().all())
      if (row[ci_polo::cislo_ci] == 202 && text::trim(row[ci_polo::cislo_po]) == "106")
        lists.set(row, ci_polo::hod7, Text("324000"));
    session.close("ci_polo");
  }

  // A deposit invoice asking 1000 + 21 % in advance.
  void fill_deposit(pohledavka& invoice) {
    // fill must come first, because the lines below replace parts of the invoice it prepares.
    fill(invoice);
    InvoiceInputs& in = invoice.state.in;
    in._typ_fak = "Z";
    // Assignment replaces whatever items fill left, so the advance is the sole item; the register
    // test counts on that when it expects exactly one row in fi_radky. 1000 at 21 % gives VAT of
    // 210 and a total of 1210.
    invoice.state._polozky = {{.kind = LineKind::advance_payment,
                               .name = Text("Záloha na opravu"),
                               .quantity = Decimal(1),
                               .unit_price = Decimal(1000),
                               .vat_rate = Decimal(21),
                               .plant = Text("1")}};
  }

  // The final invoice of 2 h at 1000 + 21 % that deducts the whole deposit: 2420 less 1210.
  void fill_final(pohledavka& invoice, Int deposit_id, const Text& deposit_number) {
    fill(invoice);
    InvoiceInputs& in = invoice.state.in;
    // front() needs a non-empty list, so fill has to supply an item. Only its price changes; with
    // 2 h the work comes to 2000 plus 420 VAT, the cast_cel and cast_dane checked in the header
    // later.
    invoice.state._polozky.front().unit_price = Decimal(1000);
    // The deduction is a positive quantity with a negative price: 1 x -1000, VAT -210. The deposit
    // is named twice, by its number in name and by its id in mechanic, and unit holds the same
    // "VYF" that the register stores as subsystem_zal. The line goes last, so the tests reach it
    // as back() and as rows[1].
    invoice.state._polozky.push_back({.kind = LineKind::deposit_application,
                                      .name = deposit_number,
                                      .unit = Text("VYF"),
                                      .quantity = Decimal(1),
                                      .unit_price = Decimal(-1000),
                                      .vat_rate = Decimal(21),
                                      .plant = Text("1"),
                                      .mechanic = deposit_id});
    // 2000 - 1000 leaves a base of 1000, 420 - 210 leaves VAT of 210, together 1210. These three
    // depend on the deduction's price, so a test that changes that price has to restate them as
    // well.
    in._dph_zak_z = Decimal(1000);  // the bases and VAT stated net of the deposit
    in._dph_zak_d = Decimal(210);
    in._cast_cel = Decimal(1210);
  }

  // The checks are EXPECT and not ASSERT because the function returns a value, and a fatal gtest
  // assertion compiles only in a function returning void. The number is copied into the pair, as
  // the writer object ends with the function.
  std::pair<Int, Text> write_deposit() {
    pohledavka deposit(context);
    fill_deposit(deposit);
    EXPECT_TRUE(deposit.zapispohledavku()) << deposit.result().kodchyby << " " << deposit.result().popischyby;
    EXPECT_EQ(deposit.result().kodchyby, 0) << deposit.result().popischyby;
    return {deposit.result().noveID, *deposit.result().number_text()};
  }

  // The sums run over all journal rows, so with two documents stored this proves that the total
  // balances, not each document by itself. A row whose side is "M" counts as debit and any other
  // side as credit. The prefix "New" marks a temporary number, which must have been replaced by
  // the final one in each table that repeats it.
  void expect_balanced_journal_without_temporary_numbers() {
    Decimal debit, credit;
    for (const Row& line : stored("uc_radky")) {
      EXPECT_FALSE(text::starts_with(text::trim(line[uc_radky::cis_dok]), "New"));
      (text::trim(line[uc_radky::strana]) == "M" ? debit : credit) += line[uc_radky::castka];
    }
    EXPECT_EQ(debit, credit);
    // Two empty sums would be equal too, so this shows that journal rows with amounts were really
    // read.
    EXPECT_FALSE(debit.is_zero());
    for (const Row& r : stored("fi_zaloh")) {
      EXPECT_FALSE(text::starts_with(r[fi_zaloh::cis_zal], "New")) << r[fi_zaloh::cis_zal];
      EXPECT_FALSE(text::starts_with(r[fi_zaloh::cis_fak], "New")) << r[fi_zaloh::cis_fak];
    }
    for (const Row& r : stored("fi_parov")) EXPECT_FALSE(text::starts_with(r[fi_parov::doklad_1], "New"));
    for (const Row& r : stored("fi_radky")) EXPECT_FALSE(text::starts_with(r[fi_radky::cis_fak], "New"));
  }

  // Keeps the order in which the table's rows are stored, which lets a test take the second
  // fi_radky row as the deduction. No match gives an empty vector, so callers assert the size
  // before they index.
  std::vector<Row> rows_of(std::string_view table, const Field<Int>& id, Int value) {
    std::vector<Row> found;
    for (const Row& row : stored(table))
      if (row[id] == value) found.push_back(row);
    return found;
  }
};

TEST_F(DepositStoryTest, DepositInvoiceEntersTheRegisterByItsBase) {
  const auto [id, number] = write_deposit();
  const std::vector<Row> entry = stored("fi_zaloh");
  ASSERT_EQ(entry.size(), 1u);
  EXPECT_EQ(entry[0][fi_zaloh::id_zal], id);
  EXPECT_EQ(text::trim(entry[0][fi_zaloh::subsystem_zal]), "VYF");
  EXPECT_EQ(text::trim(entry[0][fi_zaloh::cis_zal]), number);
  EXPECT_EQ(text::trim(entry[0][fi_zaloh::varib_zal]), number);
  EXPECT_EQ(text::trim(entry[0][fi_zaloh::ucet]), "324000");
  EXPECT_EQ(text::trim(entry[0][fi_zaloh::strana]), "D");
  EXPECT_EQ(entry[0][fi_zaloh::castka], Decimal(1000));  // a tax document: its base
  // Nothing is applied yet. The next test finds the register entry for this deposit with 1000 here
  // and 2024-03-15 as the date.
  EXPECT_TRUE(entry[0][fi_zaloh::zapocteno].is_zero());
  EXPECT_TRUE(entry[0][fi_zaloh::datum_fak].empty());

  const std::vector<Row> rows = stored("fi_radky");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(text::trim(rows[0][fi_radky::druh_radku]), "P");  // a deposit invoice's deposit row
  EXPECT_EQ(text::trim(rows[0][fi_radky::ucet_pol]), "324000");
  EXPECT_EQ(text::trim(rows[0][fi_radky::pol_text]), "Záloha na opravu");
  EXPECT_EQ(rows[0][fi_radky::cast_dph], Decimal(210));
  EXPECT_EQ(text::trim(rows[0][fi_radky::dph_kod]), "21");
  const std::vector<Row> headers = stored("fi_hlav");
  ASSERT_EQ(headers.size(), 1u);
  // The header carries the amount with VAT, 1000 + 210, while the register entry above holds only
  // the 1000.
  EXPECT_EQ(headers[0][fi_hlav::cast_sum], Decimal(1210));
  EXPECT_EQ(text::trim(headers[0][fi_hlav::sparovano]), "N");
  expect_balanced_journal_without_temporary_numbers();
  expect_open_item_holds(id);
  expect_deposit_holds(id, Decimal(1000));
}

TEST_F(DepositStoryTest, FinalInvoiceAppliesTheWholeDepositAndOwesTheRest) {
  const auto [deposit_id, deposit_number] = write_deposit();
  pohledavka invoice(context);
  fill_final(invoice, deposit_id, deposit_number);
  ASSERT_TRUE(invoice.zapispohledavku()) << invoice.result().kodchyby << " " << invoice.result().popischyby;
  EXPECT_EQ(invoice.result().kodchyby, 0) << invoice.result().popischyby;
  const Int id = invoice.result().noveID;
  const Text number = *invoice.result().number_text();

  // The applied-deposit row: the deposit's base and VAT negated, on the deposit's account.
  const std::vector<Row> rows = rows_of("fi_radky", fi_radky::id_fak, id);
  ASSERT_EQ(rows.size(), 2u);
  const Row& applied = rows[1];
  EXPECT_EQ(text::trim(applied[fi_radky::druh_radku]), "U");
  EXPECT_EQ(applied[fi_radky::cast_b_d], Decimal(-1000));
  EXPECT_EQ(applied[fi_radky::cast_dph], Decimal(-210));
  EXPECT_EQ(applied[fi_radky::cast_kc], Decimal(-1210));
  EXPECT_EQ(text::trim(applied[fi_radky::ucet_pol]), "324000");
  EXPECT_EQ(text::trim(applied[fi_radky::parov_sym]), deposit_number);
  EXPECT_EQ(text::trim(applied[fi_radky::dph_kod]), "21");  // the deposit document's code

  // The register: the unapplied row gave way to one application of the whole base, none is left.
  const std::vector<Row> entry = rows_of("fi_zaloh", fi_zaloh::id_zal, deposit_id);
  ASSERT_EQ(entry.size(), 1u);
  EXPECT_EQ(entry[0][fi_zaloh::castka], Decimal(1000));
  EXPECT_EQ(entry[0][fi_zaloh::zapocteno], Decimal(1000));
  EXPECT_EQ(entry[0][fi_zaloh::id_fak], id);
  // The application points at the deducting row itself, not just at the invoice, so the two tables
  // can be matched row by row.
  EXPECT_EQ(entry[0][fi_zaloh::id_radku_fa], applied[fi_radky::id_radek]);
  EXPECT_EQ(text::trim(entry[0][fi_zaloh::cis_fak]), number);
  EXPECT_EQ(text::trim(entry[0][fi_zaloh::subsystem_fak]), "VYF");
  EXPECT_EQ(text::trim(entry[0][fi_zaloh::cis_zal]), deposit_number);
  EXPECT_EQ(entry[0][fi_zaloh::datum_fak], Date::ymd(2024, 3, 15));

  // The header holds the whole work; the deposit paid half of it.
  const std::vector<Row> header = rows_of("fi_hlav", fi_hlav::id_fak, id);
  ASSERT_EQ(header.size(), 1u);
  // The inputs stated 1000 and 210 net of the deposit, yet the header is expected to hold the
  // amounts before the deduction: 2000 + 420 = 2420, of which 1210 is already paid.
  EXPECT_EQ(header[0][fi_hlav::cast_cel], Decimal(2000));
  EXPECT_EQ(header[0][fi_hlav::cast_dane], Decimal(420));
  EXPECT_EQ(header[0][fi_hlav::uhrazeno], Decimal(1210));
  EXPECT_EQ(text::trim(header[0][fi_hlav::sparovano]), "C");
  EXPECT_EQ(text::trim(header[0][fi_hlav::platba]), "VYF");

  // The open item: 2420 before the deposit's payment of 1210, then 1210 open the day after.
  std::vector<Row> item = rows_of("fi_parov", fi_parov::id_doklad_1, id);
  ASSERT_EQ(item.size(), 2u);
  // Sorting comes before indexing because the checks below rely on dates, not on stored order:
  // index 0 is the row of 15 March, index 1 that of 16 March.
  item = in_date_order(open_item_rows, item);
  EXPECT_EQ(item[0][fi_parov::splaceno], Decimal(1210));
  EXPECT_EQ(item[0][fi_parov::castka], Decimal(2420));
  EXPECT_EQ(text::trim(item[0][fi_parov::doklad_2]), deposit_number);
  EXPECT_EQ(item[0][fi_parov::id_doklad_2], deposit_id);
  EXPECT_EQ(item[0][fi_parov::datum_2], Date::ymd(2024, 3, 15));
  EXPECT_TRUE(item[1][fi_parov::splaceno].is_zero());
  EXPECT_EQ(item[1][fi_parov::castka], Decimal(1210));
  EXPECT_EQ(item[1][fi_parov::datum_2], Date::ymd(2024, 3, 16));
  for (const Row& r : item) EXPECT_EQ(text::trim(r[fi_parov::doklad_1]), number);
  expect_balanced_journal_without_temporary_numbers();
  expect_open_item_holds(id);
  expect_open_item_holds(deposit_id);
  // The same total of 1000 is expected right after the deposit was written; applying it moves the
  // amount to zapocteno without changing what the register holds.
  expect_deposit_holds(deposit_id, Decimal(1000));
}

// The write still succeeds. What changes is the row's kind, "P" in place of "U", and that neither
// the register nor the open item records a payment from the deposit.
TEST_F(DepositStoryTest, DepositTheRegisterHoldsTooLittleOfIsAnOrdinaryDeduction) {
  const auto [deposit_id, deposit_number] = write_deposit();
  pohledavka invoice(context);
  fill_final(invoice, deposit_id, deposit_number);
  InvoiceLine& line = invoice.state._polozky.back();
  line.unit_price = Decimal(-1200);  // 1000 is free; the haléř of tolerance does not cover 200
  InvoiceInputs& in = invoice.state.in;
  // 2000 - 1200 = 800, 21 % of it is 168, together 968.
  in._dph_zak_z = Decimal(800);
  in._dph_zak_d = Decimal(168);
  in._cast_cel = Decimal(968);
  ASSERT_TRUE(invoice.zapispohledavku()) << invoice.result().kodchyby << " " << invoice.result().popischyby;
  const std::vector<Row> rows = rows_of("fi_radky", fi_radky::id_fak, invoice.result().noveID);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(text::trim(rows[1][fi_radky::druh_radku]), "P");
  EXPECT_EQ(text::trim(rows[1][fi_radky::ucet_pol]), "324000");  // ob_zal_pri_d
  // 21 % of -1200.
  EXPECT_EQ(rows[1][fi_radky::cast_dph], Decimal(-252));
  EXPECT_EQ(text::trim(rows[1][fi_radky::parov_sym]), deposit_number);
  // The register and the open item did not move.
  const std::vector<Row> entry = rows_of("fi_zaloh", fi_zaloh::id_zal, deposit_id);
  ASSERT_EQ(entry.size(), 1u);
  EXPECT_TRUE(entry[0][fi_zaloh::zapocteno].is_zero());
  // One row, where the applied deposit gave two: there is no payment to split the open item.
  EXPECT_EQ(rows_of("fi_parov", fi_parov::id_doklad_1, invoice.result().noveID).size(), 1u);
  expect_balanced_journal_without_temporary_numbers();
}

}  // namespace
}  // namespace dilna::testing
