// Opening a stored invoice for change, then writing it again as a correction.
#include <gtest/gtest.h>

#include "invoice_fixture.h"

namespace dilna::testing {
namespace {

class ReopeningTest : public InvoiceTest {
 protected:
  void allow_unposting() {
    Table& settings = open_as_host("uc_nast", Buffering::none);
    Row row = settings.all().all().front();
    std::string value = row[uc_nast::ob_dorov_tx];
    if (value.size() < 11) value.resize(11, ' ');
    value[10] = 'A';
    settings.set(row, uc_nast::ob_dorov_tx, value);
    session.close("uc_nast");
  }

  Text write_invoice() {
    pohledavka invoice(context);
    fill(invoice);
    EXPECT_TRUE(invoice.zapispohledavku()) << invoice.result().popischyby;
    return *invoice.result().number_text();
  }
};

TEST_F(ReopeningTest, APostedInvoiceIsOpenedUnpostedAndCorrectedBackIntoTheBooks) {
  allow_unposting();
  const Text number = write_invoice();
  pohledavka test(context);
  ASSERT_TRUE(test.test_otevreni(number)) << test.result().kodchyby << " " << test.result().popischyby;
  EXPECT_EQ(test.result().number_text() ? *test.result().number_text() : Text{}, text::padded(number, 20));
  EXPECT_FALSE(stored("uc_radky").empty());  // a test alone changes nothing
  EXPECT_EQ(test.state.in._dat_pr_od, Date::ymd(2024, 3, 15));

  pohledavka open(context);
  ASSERT_TRUE(open.test_otevreni(number, true)) << open.result().kodchyby << " " << open.result().popischyby;
  Row header = stored("fi_hlav").front();
  EXPECT_EQ(header[fi_hlav::storno_dr], fi_hlav::opened_for_change);
  EXPECT_FALSE(header[fi_hlav::zauctovano]);
  EXPECT_TRUE(stored("uc_radky").empty());
  EXPECT_TRUE(stored("uc_hlav").empty());

  pohledavka corrected(context);
  fill(corrected);
  ASSERT_TRUE(corrected.zapispohledavku({.oprava = true, .cis_opr_fa = number})) << corrected.result().popischyby;
  header = stored("fi_hlav").front();
  EXPECT_EQ(header[fi_hlav::storno_dr], fi_hlav::not_cancelled);
  EXPECT_TRUE(header[fi_hlav::zauctovano]);
  Decimal debit, credit;
  for (const Row& line : stored("uc_radky"))
    (text::trim(line[uc_radky::strana]) == "M" ? debit : credit) += line[uc_radky::castka];
  EXPECT_EQ(debit, Decimal(1210));
  EXPECT_EQ(credit, debit);
}

// A test leaves the header's values where a reload leaves them, so that the host can show them
// and a correction can start from them; a protocol asked for without a file goes to the host's
// service folder.
TEST_F(ReopeningTest, ATestLeavesTheHeadersValuesInTheObject) {
  allow_unposting();
  const Text number = write_invoice();
  const Row stored_header = stored("fi_hlav").front();
  pohledavka test(context);
  test.state.in._protokol = 1;
  test.writer._mena = "eur";  // left over from an earlier call: the header has no currency
  ASSERT_TRUE(test.test_otevreni(number)) << test.result().kodchyby << " " << test.result().popischyby;
  EXPECT_EQ(test.state.in._protokol_file, host.tc.cfn_dblsystemservice + "NuvelLibsF.txt");
  EXPECT_EQ(test.loaded._id_fak, stored_header[fi_hlav::id_fak]);
  EXPECT_EQ(text::trim(test.loaded._ucet), "311000");
  EXPECT_EQ(text::trim(test.loaded._sparovano), "N");
  EXPECT_EQ(test.loaded._cast_sum, Decimal(1210));
  EXPECT_EQ(test.loaded._cast_dane, Decimal(210));
  EXPECT_TRUE(test.loaded._zauctovano);
  EXPECT_EQ(text::trim(test.writer._mena.value_or("?")), "");
  EXPECT_EQ(test.state.in._cast_cel, Decimal(1000));
  EXPECT_EQ(test.state.in._dph_zak_d, Decimal(210));
  EXPECT_EQ(text::trim(test.state.in._varib_sym.value_or("")), number);
  EXPECT_FALSE(test.state.in._cis_fak.has_value() && !test.state.in._cis_fak->empty());  // the end empties it
}

TEST_F(ReopeningTest, RefusalsNameTheInvoiceAndChangeNothing) {
  const Text number = write_invoice();
  pohledavka locked(context);  // posted, and the settings do not allow un-posting
  keep_protocol(locked, "reopening.txt");
  EXPECT_FALSE(locked.test_otevreni(number, true));
  EXPECT_EQ(locked.result().kodchyby, 3);
  // The end of the call already names the invoice.
  const std::vector<std::string> lines = protocol_lines(locked);
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find(number), std::string::npos) << lines.back();
  EXPECT_EQ(locked.result().noveID, stored("fi_hlav").front()[fi_hlav::id_fak]);
  EXPECT_EQ(stored("fi_hlav").front()[fi_hlav::storno_dr], fi_hlav::not_cancelled);
  EXPECT_FALSE(stored("uc_radky").empty());

  pohledavka missing(context);
  EXPECT_FALSE(missing.test_otevreni(text::left(number, 5)));
  EXPECT_EQ(missing.result().kodchyby, 2);
  EXPECT_EQ(missing.result().noveID, -1);

  pohledavka no_number(context);
  EXPECT_FALSE(no_number.test_otevreni(std::nullopt));
  EXPECT_EQ(no_number.result().kodchyby, -1);
}

}  // namespace
}  // namespace dilna::testing
