// Rebuilding the VAT breakdown of stored invoices from their rows.
#include <gtest/gtest.h>

#include "accounting/exports/isdoc/vat_breakdown.h"
#include "export_fixture.h"
#include "schema/invoices.h"
#include "support/store_faults.h"

namespace dilna::testing {
namespace {

// Stores invoices, runs _dopocet_fa on them and compares the VAT columns of the stored headers
// with sums worked out by hand from the rows. Rows made by row() go through store_invoice of the
// fixture. The call is then given an id, a document number or nothing, and header() reads the
// result back through connections of its own. Refusals are read from invoice.in._warning, which
// the fixture's invoice object carries from one call to the next.
class VatBreakdownTest : public ExportTest {
 protected:
  // The result of first() is dereferenced without a check, so the id must belong to a stored
  // header.
  Row header(Int id) {
    Connections others;
    DataSession reader(others);
    return *reader.open(layout.accounting_table(fi_hlav::table), {.alias = "reader"}).first(fi_hlav::XID_FAK, id);
  }
  static StoredRow row(const char* kind, const char* rate, const char* base, const char* vat) {
    return {.kind = kind,
            .number = 1,
            .text = "r",
            .base = Decimal::from_text(base),
            .rate = Decimal::from_text(rate),
            .vat = Decimal::from_text(vat)};
  }
};

// The class depends on the row's rate and on the company's rates together: 15 lands in sni with
// the special table and in zak with the older one.
TEST_F(VatBreakdownTest, RowsFallIntoTheClassesOfTheirRates) {
  struct Case {
    std::array<Decimal, 6> rates;
    std::vector<StoredRow> rows;
    std::array<const char*, 7> expected;  // zak_z, zak_d, sni_z, sni_d, zvl_z, zvl_d, bez_z
  };
  // Position 1 of the table feeds the zak columns, position 2 sni and position 5 zvl.
  const std::array<Decimal, 6> czech{Decimal(0), Decimal(21), Decimal(12), Decimal(0), Decimal(0), Decimal(0)};
  const std::array<Decimal, 6> special{Decimal(0), Decimal(21), Decimal(15), Decimal(0), Decimal(0), Decimal(10)};
  const std::array<Decimal, 6> older{Decimal(0), Decimal(15), Decimal(10), Decimal(0), Decimal(0), Decimal(0)};
  // In the first case zak is 100 - 40 = 60 and 21 + 0.40 - 8.40 = 13. Rate 10 is not in that table
  // and joins 12 in sni, 50 + 10 = 60. A negative rate puts base plus VAT into bez_z, 100 - 5 =
  // 95. Rows of kind T, Z, N and O add nothing.
  const Case cases[] = {
      {czech,
       {row("P", "21", "100", "21"), row("P", "12", "50", "6"), row("P", "10", "10", "1"), row("P", "0", "7", "0"),
        row("D", "21", "0", "0.40"), row("U", "21", "-40", "-8.40")},
       {"60.00", "13.00", "60.00", "7.00", "0.00", "0.00", "7.00"}},
      {special,
       {row("P", "10", "100", "10"), row("P", "15", "20", "3")},
       {"0.00", "0.00", "20.00", "3.00", "100.00", "10.00", "0.00"}},
      {older, {row("P", "15", "100", "15")}, {"100.00", "15.00", "0.00", "0.00", "0.00", "0.00", "0.00"}},
      {czech, {row("P", "-5", "100", "-5")}, {"0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "95.00"}},
      {czech,
       {row("T", "21", "9", "1"), row("Z", "0", "0.3", "0"), row("N", "21", "5", "1"), row("O", "21", "5", "1")},
       {"0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"}},
  };
  for (const Case& c : cases) {
    host.tc.ats_dph = c.rates;
    const Int id = store_invoice({}, c.rows);
    ASSERT_TRUE(_dopocet_fa(context, invoice, Int{id}));
    EXPECT_EQ(invoice.in._warning, "");
    const Row h = header(id);
    const Field<Decimal>* fields[] = {&fi_hlav::dph_zak_z, &fi_hlav::dph_zak_d, &fi_hlav::dph_sni_z,
                                      &fi_hlav::dph_sni_d, &fi_hlav::dph_zvl_z, &fi_hlav::dph_zvl_d,
                                      &fi_hlav::dph_bez_z};
    for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(h[*fields[i]].to_string(2), c.expected[i]) << fields[i]->name;
    // The untaxed base is also handed back in the inputs and must agree with the stored column.
    EXPECT_EQ(invoice.in._dph_bez_z->to_string(2), c.expected[6]);
  }
}

TEST_F(VatBreakdownTest, ANumberRecomputesEveryIssuedInvoiceOfIt) {
  const Int first = store_invoice({}, {row("P", "21", "100", "21")});
  // Rows of another invoice stored in between must not cut the walk short.
  const Int other =
      store_invoice([](Table& t, Row& h) { t.set(h, fi_hlav::cis_fak, "FV9"); }, {row("P", "21", "1", "1")});
  // The late row adds 50 and 10.50 to the first invoice's 100 and 21. A walk that stopped at the
  // foreign row would leave 100.00 and 21.00.
  Table& rows = accounting(fi_radky::table);
  Row late = rows.append();
  rows.set(late, fi_radky::id_fak, first);
  rows.set(late, fi_radky::druh_radku, "P");
  rows.set(late, fi_radky::dph_proc, Decimal(21));
  rows.set(late, fi_radky::cast_b_d, Decimal(50));
  rows.set(late, fi_radky::cast_dph, Decimal::from_text("10.5"));
  ASSERT_TRUE(rows.commit());
  const Int second = store_invoice({}, {row("P", "12", "10", "1.2")});
  // This header differs from the first two in its subsystem. Its own row would give 1.00, so a
  // surviving 777 shows that it was passed over.
  const Int cash = store_invoice(
      [](Table& t, Row& h) {
        t.set(h, fi_hlav::subsystem, "POK");
        t.set(h, fi_hlav::dph_zak_z, Decimal(777));
      },
      {row("P", "21", "1", "1")});
  // With the session's tables closed the call has to open them itself, and the last check expects
  // fi_hlav not to be left open.
  session.close_all();
  ASSERT_TRUE(_dopocet_fa(context, invoice, Text(" FV2400017 ")));
  EXPECT_EQ(header(first)[fi_hlav::dph_zak_z].to_string(2), "150.00");
  EXPECT_EQ(header(first)[fi_hlav::dph_zak_d].to_string(2), "31.50");
  // The sample company's special rate is 12 as well, and the special class is tested first.
  EXPECT_EQ(header(second)[fi_hlav::dph_zvl_z].to_string(2), "10.00");
  EXPECT_EQ(header(cash)[fi_hlav::dph_zak_z].to_string(2), "777.00");
  EXPECT_EQ(header(other)[fi_hlav::dph_zak_z].to_string(2), "0.00");
  EXPECT_FALSE(session.is_open("fi_hlav"));
}

TEST_F(VatBreakdownTest, RefusalsLeaveAWarning) {
  // "FV24" is only the beginning of a stored number, so a search by prefix would find this invoice
  // by mistake.
  store_invoice({}, {});
  EXPECT_FALSE(_dopocet_fa(context, invoice, std::nullopt));
  EXPECT_EQ(invoice.in._warning, "není zadán doklad");
  EXPECT_FALSE(_dopocet_fa(context, invoice, Text("FV24")));
  EXPECT_EQ(invoice.in._warning, "doklad nenalezen v evidenci faktur");
  invoice.common.folders.OgCesta_data1 = (layout.root / "nowhere").string() + "/";
  // A table still open from the old folder could serve the call, so it is closed before the
  // missing folder is tried.
  session.close_all();
  EXPECT_FALSE(_dopocet_fa(context, invoice, Int{1}));
  EXPECT_EQ(invoice.in._warning, "Nepodařilo se otevřít soubor hlaviček faktur");
}

TEST_F(VatBreakdownTest, AFailedCommitReturnsFalse) {
  const Int id = store_invoice({}, {row("P", "21", "100", "21")});
  session.close_all();
  // The fault is set after the invoice is stored, because store_invoice has to commit the same
  // header table.
  faults(*installation_).fail_commit_of = installation_->table_name(layout.accounting_table(fi_hlav::table));
  EXPECT_FALSE(_dopocet_fa(context, invoice, Int{id}));
}

}  // namespace
}  // namespace dilna::testing
