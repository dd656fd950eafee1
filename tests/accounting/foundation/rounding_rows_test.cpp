// VAT-rounding rows of a cash document and an invoice, written into the session's rows tables.
// The sample host rates are 21, 12 and, as second reduced rate, 12 again.
#include <gtest/gtest.h>

#include "accounting/documents/pohledavka.h"
#include "accounting/documents/pokladna.h"
#include "accounting/foundation/rounding_rows.h"
#include "schema/cash.h"
#include "schema/code_lists.h"
#include "schema/invoices.h"
#include "support/accounting_fixture.h"

namespace dilna::testing {
namespace {

// Builds amounts from text, so that 149.99 is exact and differences of 0.01 can be compared for
// equality.
Decimal d(std::string_view text) { return Decimal::from_text(text); }

// Ties the rows to the document: prepare() gives it as the new ID and add_rows() writes it as
// id_fak, and rows with another ID would not count.
constexpr Int document_id = 500;

class RoundingRowsTest : public AccountingTest {
 protected:
  // Stores the settings row for application 106 and operation 1, the same pair prepare() puts into
  // the inputs. It is closed before a document starts and opens its own tables.
  RoundingRowsTest() {
    Table& lists = open_as_host("ci_polo", Buffering::none);
    Row row = lists.append();
    lists.set(row, ci_polo::cislo_ci, code_list::application_settings);
    lists.set(row, ci_polo::cislo_po, "106");
    lists.set(row, ci_polo::hod1, "1");
    lists.set(row, ci_polo::hod4, "21");
    lists.set(row, ci_polo::hod5, "12");
    lists.set(row, ci_polo::hod6, "Z0");
    session.close("ci_polo");
  }

  // A template, because cash and invoice inputs are different types with the same field names. It
  // states VAT of 210 at the basic rate, 150 at the reduced and none at the second reduced rate;
  // the tests compare their rows with these sums.
  template <class In>
  void prepare(DocumentCommon& common, In& in) {
    common.result.noveID = document_id;
    common.result.noveCislo = Text("New12345678");
    in._dat_ucto = Date::ymd(2024, 3, 1);
    in._skutprocdph = Decimal(21);
    in._id_aplikace = 106;
    in._id_operace = 1;
    in._zakazka = "Z000123";
    in._id_vozu = 77;
    in._dph_zak_d = Decimal(210);
    in._dph_sni_d = Decimal(150);
    in._dph_zvl_d = Decimal();
  }

  // The kind matters for invoice rows only; add_rows() ignores it for fi_polo.
  struct Line {
    Int number;
    Decimal rate;
    Decimal vat;
    Text centre;
    Text kind = "P";
  };

  // Sets the columns by name, because the alias decides at run time which of the two row tables is
  // filled.
  void add_rows(std::string_view alias, const std::vector<Line>& lines, std::string_view subsystem) {
    Table& rows = session.table(alias);
    for (const Line& line : lines) {
      Row row = rows.append();
      rows.set_value(row, "id_fak", document_id);
      rows.set_value(row, "subsystem", Text(subsystem));
      rows.set_value(row, "cis_radku", line.number);
      rows.set_value(row, "dph_proc", line.rate);
      rows.set_value(row, "cast_dph", line.vat);
      rows.set_value(row, "cast_b_d", Decimal(100));
      rows.set_value(row, "stredisko", line.centre);
      if (alias == "fi_radky") rows.set_value(row, "druh_radku", line.kind);
    }
  }

  // Number 999999 marks the rows that the rounding wrote. The fi_polo names serve for fi_radky as
  // well, so the columns used here must stay the same in both tables.
  std::vector<Row> rounding_rows(std::string_view alias) {
    std::vector<Row> found;
    for (const Row& row : session.table(alias).find(fi_polo::ID_FAK, document_id))
      if (row[fi_polo::cis_radku] == 999999) found.push_back(row);
    return found;
  }
};

// The reduced rate is stated at 150 and the rows hold 149.99, which gives +0.01; the basic rate is
// stated at 210 against 210.02, which gives -0.02. The row takes its centre from a row of its own
// rate.
TEST_F(RoundingRowsTest, ACashDocumentGetsOneRowPerGroupThatDiffers) {
  pokladna cash(context);
  ASSERT_TRUE(cash.zacatek());
  prepare(cash.state.common, cash.state.in);
  add_rows("fi_polo",
           {{1, Decimal(12), d("149.99"), "100"},
            {2, Decimal(21), d("210.02"), "200"},
            {999998, Decimal(12), Decimal(), "900"}},
           "POK");
  // The reduced rate is written first, and the checks below rely on that order.
  EXPECT_TRUE(_zapis_zaok_dphsni(context, cash.state));
  EXPECT_TRUE(_zapis_zaok_dphzak(context, cash.state));
  const std::vector<Row> rows = rounding_rows("fi_polo");
  ASSERT_EQ(rows.size(), 2u);
  const Row& reduced = rows[0];
  EXPECT_EQ(reduced[fi_polo::pol_text], "zaokrouhlení DPH 12%");
  EXPECT_EQ(reduced[fi_polo::dph_proc], Decimal(12));
  EXPECT_EQ(reduced[fi_polo::cast_dph], d("0.01"));
  EXPECT_EQ(reduced[fi_polo::cast_b_d], Decimal());
  EXPECT_EQ(reduced[fi_polo::stredisko], "100");  // the reserved row 999998 gives no dimensions
  EXPECT_EQ(reduced[fi_polo::cis_dok], "New12345678");
  EXPECT_EQ(reduced[fi_polo::subsystem], "POK");
  EXPECT_EQ(reduced[fi_polo::dph_kod], "12");
  EXPECT_EQ(reduced[fi_polo::ucet_dph], "343012");
  EXPECT_EQ(reduced[fi_polo::v_id], 77);
  const Row& basic = rows[1];
  EXPECT_EQ(basic[fi_polo::cast_dph], d("-0.02"));
  EXPECT_EQ(basic[fi_polo::pol_text], "zaokrouhlení DPH 21%");
  EXPECT_EQ(basic[fi_polo::dph_kod], "21");
  EXPECT_EQ(basic[fi_polo::ucet_dph], "343021");
  cash.konec_lokal(false);
}

// No difference is a success too: both calls return true and add no row of zero.
TEST_F(RoundingRowsTest, StatedVatEqualToTheRowsWritesNothing) {
  pokladna cash(context);
  ASSERT_TRUE(cash.zacatek());
  prepare(cash.state.common, cash.state.in);
  add_rows("fi_polo", {{1, Decimal(12), Decimal(150), "100"}, {2, Decimal(21), Decimal(210), "200"}}, "POK");
  EXPECT_TRUE(_zapis_zaok_dphsni(context, cash.state));
  EXPECT_TRUE(_zapis_zaok_dphzak(context, cash.state));
  EXPECT_TRUE(rounding_rows("fi_polo").empty());
  cash.konec_lokal(false);
}

// Host rate 5 equals rate 2 here: it forms no group of its own, and its stated VAT joins the
// reduced comparison instead of being booked twice.
TEST_F(RoundingRowsTest, ASecondReducedRateEqualToTheReducedOneLosesNoVat) {
  pokladna cash(context);
  ASSERT_TRUE(cash.zacatek());
  prepare(cash.state.common, cash.state.in);
  cash.state.in._dph_sni_d = Decimal(100);
  // Stated VAT is 100 + 50.05 = 150.05, the rows hold 149.99, and the single row carries 0.06.
  // Without the joined 50.05 the difference would be -49.99.
  cash.state.in._dph_zvl_d = d("50.05");
  add_rows("fi_polo", {{1, Decimal(12), d("149.99"), "100"}, {2, Decimal(21), Decimal(210), "200"}}, "POK");
  EXPECT_TRUE(_zapis_zaok_dphsni(context, cash.state));
  const std::vector<Row> rows = rounding_rows("fi_polo");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][fi_polo::cast_dph], d("0.06"));
  cash.konec_lokal(false);
}

// Reduced: 30 stated less 10 at 16 % and 10 at 12 % leaves 10. Basic: 40 less 10 at 17 % and 10 at
// 21 % leaves 20. The text row's VAT counts in the sum although its centre 900 is not used.
TEST_F(RoundingRowsTest, AnInvoiceGroupsRatesByTheirBandsAndTakesDimensionsFromItemRows) {
  pohledavka invoice(context);
  ASSERT_TRUE(invoice.zacatek());
  prepare(invoice.state.common, invoice.state.in);
  invoice.state.in._dph_sni_d = Decimal(30);
  invoice.state.in._dph_zak_d = Decimal(40);
  // 16 % is reduced, 17 % basic; the text row's centre is no dimension.
  add_rows("fi_radky",
           {{1, Decimal(16), Decimal(10), "100"},
            {2, Decimal(12), Decimal(10), "900", "T"},
            {3, Decimal(17), Decimal(10), "300"},
            {4, Decimal(21), Decimal(10), "200"}},
           "VYF");
  // The invoice versions also take the header row, from which the rounding rows get their document
  // kind "FV".
  Row header = session.table("fi_hlav").append();
  session.table("fi_hlav").set(header, fi_hlav::druh_fak, "FV");
  _zapis_zaok_dphsni(context, invoice.state, header);
  _zapis_zaok_dphzak(context, invoice.state, header);
  const std::vector<Row> rows = rounding_rows("fi_radky");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0][fi_radky::cast_dph], Decimal(10));
  EXPECT_EQ(rows[0][fi_radky::cast_kc], Decimal(10));
  EXPECT_EQ(rows[0][fi_radky::druh_radku], "D");
  EXPECT_EQ(rows[0][fi_radky::druh_fak], "FV");
  EXPECT_EQ(rows[0][fi_radky::stredisko], "100");
  EXPECT_EQ(rows[1][fi_radky::cast_dph], Decimal(20));
  // The centre comes from the first item row of the band, the one at 17 %, not from the row at 21
  // % with centre 200.
  EXPECT_EQ(rows[1][fi_radky::stredisko], "300");
  EXPECT_EQ(rows[1][fi_radky::cis_fak], "New12345678");
  invoice.konec_lokal(false);
}

}  // namespace
}  // namespace dilna::testing
