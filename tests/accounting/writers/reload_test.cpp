// A stored invoice loaded back into an invoice object: its inputs, its lines with their cost
// rows, its EET print fields, and the repair of a breakdown that disagrees with its VAT total.
#include <gtest/gtest.h>

#include "invoice_fixture.h"
#include "schema/eet.h"

namespace dilna::testing {
namespace {

class ReloadTest : public InvoiceTest {
 protected:
  // A stored labour invoice of 1000 + 210, written by the writer.
  std::pair<Int, Text> write_invoice() {
    pohledavka invoice(context);
    fill(invoice);
    EXPECT_TRUE(invoice.zapispohledavku()) << invoice.result().popischyby;
    return {invoice.result().noveID, *invoice.result().number_text()};
  }
};

TEST_F(ReloadTest, ByNumberOrIdTheInvoiceComesBackAsItsInputsAndLines) {
  const auto [id, number] = write_invoice();
  for (const std::variant<Int, Text>& key : {std::variant<Int, Text>(id), std::variant<Int, Text>(number)}) {
    pohledavka invoice(context);
    ASSERT_TRUE(invoice.zacatek());
    ASSERT_TRUE(invoice._napln_fa(key)) << invoice.result().kodchyby << " " << invoice.result().popischyby;
    const InvoiceInputs& in = invoice.state.in;
    EXPECT_EQ(in._cis_fak, number);
    EXPECT_EQ(invoice.loaded._id_fak, id);
    EXPECT_EQ(in._cast_cel, Decimal(1210));  // the gross total
    EXPECT_EQ(in._dat_pr_od, Date::ymd(2024, 3, 15));
    EXPECT_EQ(in._dph_zak_z, Decimal(1000));
    EXPECT_EQ(in._dph_zak_d, Decimal(210));
    EXPECT_EQ(in._id_aplikace, 106);
    ASSERT_EQ(invoice.state._polozky.size(), 1u);
    const InvoiceLine& line = invoice.state._polozky[0];
    EXPECT_EQ(line.kind, LineKind::item);
    EXPECT_EQ(line.quantity, Decimal(2));
    EXPECT_EQ(line.unit_price, Decimal(500));
    EXPECT_EQ(line.vat_rate, Decimal(21));
    EXPECT_EQ(line.vat_amount, Decimal(210));
    EXPECT_EQ(line.account, Text("602000"));
    EXPECT_EQ(line.non_tax, false);
    EXPECT_EQ(line.mechanic, stored("fi_hlav").front()[fi_hlav::uzi_id]);  // the header's user, as stored
  }
}

TEST_F(ReloadTest, FailuresChangeNothing) {
  const auto [id, number] = write_invoice();
  // A header without rows cannot be shown as its lines.
  Table& headers = open_as_host("fi_hlav", Buffering::none);
  Row empty = headers.append();
  headers.set(empty, fi_hlav::subsystem, "VYF");
  headers.set(empty, fi_hlav::cis_fak, "FV2499999");
  session.close("fi_hlav");
  struct Case {
    const char* what;
    std::optional<std::variant<Int, Text>> key;
    Int code;
    std::string text;
  };
  const Texts& t = host.texts;
  const Case cases[] = {
      {"no key", std::nullopt, 1, t.PS("NUV1")},
      {"empty number", Text("  "), 1, t.PS("NUV1")},
      {"unknown id", Int{987654}, 2, t.PS("NUV4") + "Id:987654" + t.PS("NUV5")},
      {"a number's beginning", Text(text::left(number, 5)), 2, t.PS("NUV4") + text::left(number, 5) + t.PS("NUV5")},
      {"no rows", Text("FV2499999"), 3, "Fakturu FV2499999 nelze načíst: nemá položky."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pohledavka invoice(context);
    ASSERT_TRUE(invoice.zacatek());
    invoice.state.in._varib_sym = "beze změny";
    EXPECT_FALSE(invoice._napln_fa(c.key));
    EXPECT_EQ(invoice.result().kodchyby, c.code);
    EXPECT_EQ(invoice.result().popischyby, c.text);
    EXPECT_EQ(invoice.result().noveID, -1);
    EXPECT_EQ(invoice.state.in._varib_sym, Text("beze změny"));
    EXPECT_TRUE(invoice.state._polozky.empty());
  }
}

// The submission shown is the one the header names, not another sale's that shares the id.
TEST_F(ReloadTest, EetFieldsComeFromTheSubmissionTheHeaderNames) {
  const auto [id, number] = write_invoice();
  Table& submissions = open_as_host("fi_plat_et", Buffering::none);
  Row other = submissions.append();
  submissions.set(other, fi_plat_et::id_doklad, id);  // a cash document's sale of the same id
  submissions.set(other, fi_plat_et::fik, std::string(39, 'C'));
  Row own = submissions.append();
  submissions.set(own, fi_plat_et::id_doklad, id);
  submissions.set(own, fi_plat_et::fik, "b3a09b52-7c87-4014-a496-4c7a53cf9125-ff");
  submissions.set(own, fi_plat_et::bkp, "01234567-89abcdef");
  submissions.set(own, fi_plat_et::id_provoz, Int{11});
  submissions.set(own, fi_plat_et::id_pokl, "POK1 ");
  submissions.set(own, fi_plat_et::dat_trzby, DateTime(Date::ymd(2024, 3, 15), 9 * 3600 + 30 * 60));
  submissions.set(own, fi_plat_et::test, Int{1});
  session.close("fi_plat_et");
  Table& headers = open_as_host("fi_hlav", Buffering::none);
  Row header = headers.first(fi_hlav::XID_FAK, id).value();
  headers.set(header, fi_hlav::fiskal, own[fi_plat_et::id_radek]);
  session.close("fi_hlav");

  pohledavka invoice(context);
  ASSERT_TRUE(invoice.zacatek());
  ASSERT_TRUE(invoice._napln_fa(number)) << invoice.result().popischyby;
  const InvoiceInputs& in = invoice.state.in;
  EXPECT_EQ(in._tisk_eet_kod, Text("Test - b3a09b52-7c87-4014-a496-4c7a53cf9125-ff"));
  EXPECT_EQ(in._tisk_eet_bkp, Text("Test - 01234567-89abcdef"));
  EXPECT_EQ(in._tisk_eet_rezim, Text("Běžný"));
  EXPECT_EQ(in._tisk_eet_provoz, Text("11"));
  EXPECT_EQ(in._tisk_eet_pokladna, Text("POK1,  Datum tržby: 15.03.2024 09:30:00"));

  // A host that holds the invoice's tables but not the submissions: the reload opens them, and
  // they stay open.
  session.close_all();
  open_as_host("fi_hlav");
  open_as_host("fi_radky");
  pohledavka reloaded(context);
  ASSERT_TRUE(reloaded._napln_fa(number)) << reloaded.result().popischyby;
  EXPECT_EQ(reloaded.state.in._tisk_eet_kod, Text("Test - b3a09b52-7c87-4014-a496-4c7a53cf9125-ff"));
  EXPECT_NE(session.find("fi_plat_et"), nullptr);

  // An invoice that was never registered has no submission to read: the reload leaves the
  // submissions closed.
  const auto [plain_id, plain_number] = write_invoice();
  session.close_all();
  open_as_host("fi_hlav");
  open_as_host("fi_radky");
  pohledavka plain(context);
  ASSERT_TRUE(plain._napln_fa(plain_number)) << plain.result().popischyby;
  EXPECT_EQ(plain.state.in._tisk_eet_kod, Text(""));
  EXPECT_EQ(session.find("fi_plat_et"), nullptr);
}

// A stored row kind comes back as it is stored, one the writers do not write included.
TEST_F(ReloadTest, AStoredRowKindComesBackAsItIs) {
  const auto [id, number] = write_invoice();
  Table& rows = open_as_host("fi_radky", Buffering::none);
  Row row = rows.first(fi_radky::ID_FAK, id).value();
  rows.set(row, fi_radky::druh_radku, Text("K"));
  session.close("fi_radky");
  pohledavka invoice(context);
  ASSERT_TRUE(invoice.zacatek());
  ASSERT_TRUE(invoice._napln_fa(number)) << invoice.result().popischyby;
  ASSERT_EQ(invoice.state._polozky.size(), 1u);
  ASSERT_TRUE(invoice.state._polozky[0].kind.has_value());
  EXPECT_EQ(invoice.state._polozky[0].kind->code(), "K");
}

// A header whose VAT total disagrees with its breakdown takes the rows' breakdown, pending.
TEST_F(ReloadTest, ADisagreeingBreakdownIsRepairedFromTheRows) {
  const auto [id, number] = write_invoice();
  Table& headers = open_as_host("fi_hlav", Buffering::none);
  Row header = headers.first(fi_hlav::XID_FAK, id).value();
  headers.set(header, fi_hlav::dph_zak_d, Decimal(200));
  headers.set(header, fi_hlav::dph_zak_z, Decimal(900));
  session.close("fi_hlav");
  pohledavka invoice(context);
  ASSERT_TRUE(invoice.zacatek());
  ASSERT_TRUE(invoice._napln_fa(number));
  EXPECT_EQ(invoice.state.in._dph_zak_z, Decimal(1000));
  EXPECT_EQ(invoice.state.in._dph_zak_d, Decimal(210));
  EXPECT_EQ(session.table("fi_hlav").first(fi_hlav::XID_FAK, id).value()[fi_hlav::dph_zak_d], Decimal(210));
  EXPECT_EQ(stored("fi_hlav").front()[fi_hlav::dph_zak_d], Decimal(200));  // not committed
}

}  // namespace
}  // namespace dilna::testing
