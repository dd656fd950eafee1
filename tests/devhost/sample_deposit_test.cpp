// The sample's order with a deposit: the deposit invoice was paid at the desk before the work,
// and the order's bill and the invoice that closes it deduct it. Every amount is worked out
// from the order's lines: 1.5 h x 950 = 1425.00 with 299.25 of VAT, pads at 1890.00 with
// 396.90, so 3315.00 + 696.15 = 4011.15; the deposit is 1000.00 + 210.00 = 1210.00.
#include <gtest/gtest.h>

#include "devhost/layout.h"
#include "host_command.h"
#include "schema/cash.h"
#include "schema/invoices.h"
#include "schema/ledger.h"
#include "schema/open_items.h"

namespace dilna::testing {
namespace {

namespace fs = std::filesystem;

// What the printed line that begins with `caption` shows after it.
std::string amount_on(const std::string& printed, const std::string& caption) {
  for (const std::string& line : lines_of(printed))
    if (text::trim(line).starts_with(caption)) return text::trim(text::trim(line).substr(caption.size()));
  return "(no line " + caption + ")";
}

class SampleDeposit : public ::testing::Test {
 protected:
  SampleDeposit() { EXPECT_EQ(run_host(scratch.path(), {"init", layout.root.string()}).exit_code, 0); }

  std::vector<Row> stored(const TableDef& table) { return stored_rows(layout.accounting_table(table)); }
  std::vector<Row> stored_where(const TableDef& table, const Field<Text>& field, const Text& value) {
    std::vector<Row> rows;
    for (const Row& row : stored(table))
      if (text::trim(row[field]) == value) rows.push_back(row);
    return rows;
  }

  test::TempFolder scratch;
  test::TempFolder place;
  devhost::InstallationLayout layout{fs::path(place.path()) / "dilna"};
};

// The new installation holds the deposit invoice, paid in full by a receipt of the same day.
TEST_F(SampleDeposit, TheDepositInvoiceIsStoredAndPaid) {
  const std::vector<Row> headers = stored(fi_hlav::table);
  ASSERT_EQ(headers.size(), 1u);
  const Row& deposit = headers[0];
  EXPECT_EQ(text::trim(deposit[fi_hlav::cis_fak]), "FV2400001");
  EXPECT_EQ(text::trim(deposit[fi_hlav::typ_fak]), "Z");
  EXPECT_EQ(deposit[fi_hlav::cast_cel], Decimal(1000));
  EXPECT_EQ(deposit[fi_hlav::cast_dane], Decimal(210));
  EXPECT_EQ(deposit[fi_hlav::uhrazeno], Decimal(1210));
  EXPECT_EQ(text::trim(deposit[fi_hlav::sparovano]), "U");
  const std::vector<Row> rows = stored(fi_radky::table);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(text::trim(rows[0][fi_radky::kalkul_vz]), "Z1000002");  // how the order's query finds it
  const std::vector<Row> register_rows = stored(fi_zaloh::table);
  ASSERT_EQ(register_rows.size(), 1u);
  EXPECT_EQ(register_rows[0][fi_zaloh::castka], Decimal(1000));  // free: the base of a tax deposit
  EXPECT_TRUE(register_rows[0][fi_zaloh::zapocteno].is_zero());
  const std::vector<Row> receipts = stored(fi_plat::table);
  ASSERT_EQ(receipts.size(), 1u);
  EXPECT_EQ(text::trim(receipts[0][fi_plat::cis_doklad]), "PP2400001");
  EXPECT_EQ(receipts[0][fi_plat::cast_cel], Decimal(1210));
}

TEST_F(SampleDeposit, TheBillAndTheClosingInvoiceDeductIt) {
  const Outcome bill = run_host(scratch.path(), {"bill", layout.root.string(), "Z1000002"});
  ASSERT_EQ(bill.exit_code, 0) << bill.err;
  EXPECT_EQ(amount_on(bill.out, "Zálohy"), "1210.00") << bill.out;
  EXPECT_EQ(amount_on(bill.out, "K úhradě"), "2801.15 Kč") << bill.out;  // 3315.00 less the base, with 21 %

  const Outcome close = run_host(scratch.path(), {"close", layout.root.string(), "Z1000002"});
  ASSERT_EQ(close.exit_code, 0) << close.out << close.err;
  const std::vector<std::string> lines = lines_of(close.out);
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(lines[0].starts_with("Z1000002: faktura FV")) << lines[0];
  EXPECT_TRUE(lines[0].ends_with(" na 2801.15 Kč")) << lines[0];  // 4011.15 less 1210.00
  const Text number = lines[0].substr(std::string("Z1000002: faktura ").size(), 9);

  // The invoice holds the whole work; the applied deposit paid 1210.00 of it.
  const std::vector<Row> headers = stored_where(fi_hlav::table, fi_hlav::cis_fak, number);
  ASSERT_EQ(headers.size(), 1u);
  const Row& invoice = headers[0];
  EXPECT_EQ(invoice[fi_hlav::cast_cel], Decimal(3315));
  EXPECT_EQ(invoice[fi_hlav::cast_dane], Decimal::from_text("696.15"));
  EXPECT_EQ(invoice[fi_hlav::uhrazeno], Decimal(1210));
  EXPECT_EQ(text::trim(invoice[fi_hlav::sparovano]), "C");
  std::vector<Row> applied;
  for (const Row& row : stored_where(fi_radky::table, fi_radky::cis_fak, number))
    if (text::trim(row[fi_radky::druh_radku]) == "U") applied.push_back(row);
  ASSERT_EQ(applied.size(), 1u);
  EXPECT_EQ(applied[0][fi_radky::cast_b_d], Decimal(-1000));
  EXPECT_EQ(applied[0][fi_radky::cast_dph], Decimal(-210));
  EXPECT_EQ(text::trim(applied[0][fi_radky::parov_sym]), "FV2400001");
  EXPECT_EQ(text::trim(applied[0][fi_radky::ucet_pol]), "324000");

  // The register applied the whole base to the invoice and keeps nothing free.
  const std::vector<Row> register_rows = stored(fi_zaloh::table);
  ASSERT_EQ(register_rows.size(), 1u);
  EXPECT_EQ(register_rows[0][fi_zaloh::zapocteno], Decimal(1000));
  EXPECT_EQ(text::trim(register_rows[0][fi_zaloh::cis_fak]), number);

  // The open item owes what the bill asked for.
  Decimal open;
  std::size_t open_rows = 0;
  for (const Row& row : stored_where(fi_parov::table, fi_parov::doklad_1, number))
    if (row[fi_parov::splaceno].is_zero()) {
      open = row[fi_parov::castka];
      ++open_rows;
    }
  EXPECT_EQ(open_rows, 1u);
  EXPECT_EQ(open, Decimal::from_text("2801.15"));

  // Every document's journal balances: the deposit, its receipt and the invoice.
  std::map<Text, Decimal> balance;
  for (const Row& line : stored(uc_radky::table))
    balance[text::trim(line[uc_radky::cis_dok])] +=
        text::trim(line[uc_radky::strana]) == "M" ? line[uc_radky::castka] : -line[uc_radky::castka];
  EXPECT_EQ(balance.size(), 3u);
  for (const auto& [document, rest] : balance) EXPECT_TRUE(rest.is_zero()) << document << " " << rest.to_string(2);
}

}  // namespace
}  // namespace dilna::testing
