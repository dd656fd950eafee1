// The ISDOC 5.1 e-invoice: the same builder as 5.2.3 with the places where 5.1 differs.
#include <gtest/gtest.h>

#include "accounting/exports/isdoc/isdoc_export.h"
#include "base/codepage.h"
#include "export_fixture.h"
#include "io/files.h"
#include "schema/invoices.h"

namespace dilna::testing {
namespace {

// Runs export_xmlisdoc on invoices stored in the test database and checks the bytes and the parsed
// elements of the file it writes. The constructor fixes the output folder. exported() then runs
// one export and parses the file that exports._isdoc_file names, so what it returns depends on the
// name that very run left behind. The tests compare a whole file with a stored one, then vary
// parties, cancellation and file names, and the last one checks the choice of writer from a
// version string without storing an invoice.
class Isdoc51Test : public ExportTest {
 protected:
  Isdoc51Test() { exports._isdoc_path = out_folder("isdoc51"); }
  io::xml::Node exported(Int id) {
    EXPECT_TRUE(export_xmlisdoc(context, invoice, exports, id));
    return parsed(exports._isdoc_file);
  }
  // Returns a marker for a path that does not exist, so a missing element cannot pass for an empty
  // one, such as the empty CityName expected below.
  static Text text_at(const io::xml::Node& e, std::string_view path) {
    const io::xml::Node* found = e.at(path);
    return found ? found->text() : "<missing>";
  }
};

TEST_F(Isdoc51Test, TheSharedInvoiceIsTheExpectedFile) {
  const Int id = store_shared_invoice();
  Table& orders = accounting(fi_hobj::table);
  // Three orders share one number. The document is expected to show 2024-03-10, the date of the
  // VYF row appended first, not the earlier 4 March of the second row nor the POK row's date.
  for (const auto& [subsystem, date] :
       {std::pair{"VYF", Date::ymd(2024, 3, 10)}, std::pair{"VYF", Date::ymd(2024, 3, 4)},
        std::pair{"POK", Date::ymd(2024, 3, 12)}}) {
    Row o = orders.append();
    orders.set(o, fi_hobj::subsystem, subsystem);
    orders.set(o, fi_hobj::cis_obj, "OBJ-77/2024");
    orders.set(o, fi_hobj::dat_zap, date);
  }
  ASSERT_TRUE(orders.commit());
  // Selecting another table first makes the alias check after the export meaningful, since fi_hlav
  // can then be selected only by the export.
  session.select("fi_hobj");
  ASSERT_TRUE(export_xmlisdoc(context, invoice, exports, id, std::nullopt));
  EXPECT_EQ(session.selected_alias(), "fi_hlav");  // the caller's headers, left selected
  EXPECT_EQ(exports._id_fak, id);
  EXPECT_EQ(invoice.in._cis_fak, "FV2400017");
  const std::string written = read(exports._isdoc_file);
  // With this variable set the expected file is replaced by the output just written, so the
  // comparison below then compares the output with itself.
  if (std::getenv("DILNA_WRITE_EXPECTED")) io::write_file(expected_file("isdoc51.isdoc"), written);
  EXPECT_EQ(written, io::read_file(expected_file("isdoc51.isdoc")));
  EXPECT_TRUE(written.starts_with("<?xml version=\"1.0\" encoding=\"windows-1250\"?>"));
  // The search text is converted first because the file holds windows-1250 bytes, in which "á"
  // differs from its UTF-8 form in this source.
  EXPECT_NE(written.find(codepage::to_cp1250("Stavby Polák a syn s.r.o.")), std::string::npos);
  // The UUID in 5.1 is the invoice's own id, so no identifier row is stored, unlike in a 5.2.3
  // run.
  EXPECT_EQ(guid_rows(id), 0u);

  const io::xml::Node doc = read_xml(written);
  EXPECT_EQ(doc.attribute("version"), "5.1");
  EXPECT_FALSE(doc.attribute("xmlns:ino"));
  EXPECT_EQ(text_at(doc, "UUID"), std::to_string(id));
  EXPECT_EQ(doc.child("IssuingSystem"), nullptr);
  EXPECT_EQ(doc.child("Extensions"), nullptr);
  EXPECT_EQ(text_at(doc, "OrderReferences/OrderReference/SalesOrderID"), "OBJ-77/2024");
  EXPECT_EQ(text_at(doc, "OrderReferences/OrderReference/IssueDate"), "2024-03-10");
  EXPECT_EQ(text_at(doc, "ForeignCurrencyCode"), "CZK");
  EXPECT_EQ(text_at(doc, "SellerSupplierParty/Party/PartyIdentification/UserID"), "101");  // branch 1's address
  // A missing contact name becomes one blank in 5.1, where the 5.2.3 export writes "0".
  EXPECT_EQ(text_at(doc, "AccountingSupplierParty/Party/Contact/Name"), " ");
  EXPECT_EQ(text_at(doc, "AccountingCustomerParty/Party/PostalAddress/BuildingNumber"), " ");
  EXPECT_EQ(doc.at("AccountingCustomerParty/Party/RegisterIdentification"), nullptr);
  EXPECT_EQ(text_at(doc, "BuyerCustomerParty/Party/PartyName/Name"), "Stavby Polák a syn s.r.o.");
  const io::xml::Node& line = *doc.at("InvoiceLines/InvoiceLine");
  // The line carries the fillers "0" and 2001-01-01, although the header names the order
  // OBJ-77/2024.
  EXPECT_EQ(text_at(line, "OrderReference/ExternalOrderID"), "0");
  EXPECT_EQ(text_at(line, "OrderReference/IssueDate"), "2001-01-01");
  EXPECT_EQ(text_at(line, "LineExtensionAmountCurr"), "0.00");
  EXPECT_EQ(text_at(line, "Item/BuyersItemIdentification/ID"), "0");
  EXPECT_EQ(text_at(doc, "TaxTotal/TaxSubTotal/TaxableAmountCurr"), "0");
  EXPECT_EQ(text_at(doc, "LegalMonetaryTotal/PayableAmount"), "2172.00");
  EXPECT_EQ(text_at(doc, "LegalMonetaryTotal/PayableAmountCurr"), "0");
  EXPECT_EQ(text_at(doc, "PaymentMeans/Payment/Details/SpecificSymbol"), "0");

  // A second export carries the same UUID and adds no row anywhere.
  EXPECT_EQ(text_at(exported(id), "UUID"), std::to_string(id));
  EXPECT_EQ(guid_rows(id), 0u);
}

TEST_F(Isdoc51Test, TheEndCustomerAndThePostalAddressGetTheirOwnParties) {
  const Int id = store_invoice(
      [](Table& t, Row& h) {
        // The k_ fields describe the buyer. With just a name and a country set, the country is
        // written as "PL" and the postal zone falls back to a blank.
        t.set(h, fi_hlav::id_organk, 1003);
        t.set(h, fi_hlav::ico_organk, "25617478");
        t.set(h, fi_hlav::k_organ1, "Moravia Leasing a.s.");
        t.set(h, fi_hlav::k_stat, "PL");
        // The p_ fields fill the delivery party: both name parts are joined with a blank, and "280
        // 02" loses its inner blank to become "28002".
        t.set(h, fi_hlav::p_organ1, "Stavby Polák a syn s.r.o.");
        t.set(h, fi_hlav::p_organ2, "účtárna");
        t.set(h, fi_hlav::p_psc, "280 02");
        t.set(h, fi_hlav::zp_platby, "H");
      },
      {});
  const io::xml::Node doc = exported(id);
  EXPECT_EQ(text_at(doc, "BuyerCustomerParty/Party/PartyIdentification/UserID"), "1003");
  EXPECT_EQ(text_at(doc, "BuyerCustomerParty/Party/PostalAddress/PostalZone"), " ");
  EXPECT_EQ(text_at(doc, "BuyerCustomerParty/Party/PostalAddress/Country/IdentificationCode"), "PL");
  // The empty second given name leaves its two blanks.
  EXPECT_EQ(text_at(doc, "BuyerCustomerParty/Party/Contact/Name"), "Radka  Veselá");
  EXPECT_EQ(text_at(doc, "Delivery/Party/PartyName/Name"), "Stavby Polák a syn s.r.o. účtárna");
  EXPECT_EQ(text_at(doc, "Delivery/Party/PostalAddress/CityName"), "");
  EXPECT_EQ(text_at(doc, "Delivery/Party/PostalAddress/PostalZone"), "28002");
  // The delivery party keeps the customer's own number, not the 25617478 set for the buyer.
  EXPECT_EQ(text_at(doc, "Delivery/Party/PartyIdentification/ID"), "27081753");
  // Cash without a paired payment gives the fixed date 2001-01-01 here, whereas 5.2.3 falls back
  // to the run's date.
  EXPECT_EQ(text_at(doc, "PaymentMeans/Payment/Details/IssueDate"), "2001-01-01");
}

TEST_F(Isdoc51Test, ACreditNoteNamesTheCorrectedInvoiceByItsId) {
  const Int original = store_invoice({}, {});
  const Int credit = store_invoice([&](Table& t, Row& h) { t.set(h, fi_hlav::storno_id, original); }, {});
  const io::xml::Node doc = exported(credit);
  EXPECT_EQ(text_at(doc, "DocumentType"), "2");
  // Because the UUID is the id, the reference follows straight from storno_id and needs no stored
  // identifier.
  EXPECT_EQ(text_at(doc, "OriginalDocumentReference/UUID"), std::to_string(original));
  EXPECT_EQ(doc.at("OriginalDocumentReference/IssueDate"), nullptr);
  // Id 9999 belongs to no invoice. The export still succeeds, and the reference gets an empty
  // number and UUID "0" instead of "9999".
  const Int orphan = store_invoice(
      [](Table& t, Row& h) {
        t.set(h, fi_hlav::storno_id, 9999);
        t.set(h, fi_hlav::storno_dr, 1);
      },
      {});
  const io::xml::Node lost = exported(orphan);
  EXPECT_EQ(text_at(lost, "OriginalDocumentReference/ID"), "");
  EXPECT_EQ(text_at(lost, "OriginalDocumentReference/UUID"), "0");
}

TEST_F(Isdoc51Test, FileNamesKeepAccentsAndLoseMarks) {
  struct Case {
    Text number, ico, name;
  };
  // Marks are dropped and accents kept, so "FVČ<1>?!" becomes "FVČ1", while a slash turns into an
  // underscore. A star in the company number removes everything before the last underscore, which
  // leaves "_FV1.isdoc".
  const Case cases[] = {{"FVČ<1>?!", "27081753", "0421_28456712_27081753_FVČ1.isdoc"},
                        {"FV/1", "27081753", "0421_28456712_27081753_FV_1.isdoc"},
                        {"FV1", "2708*", "_FV1.isdoc"}};
  for (const Case& c : cases) {
    const Int id = store_invoice(
        [&](Table& t, Row& h) {
          t.set(h, fi_hlav::cis_fak, c.number);
          t.set(h, fi_hlav::ico_organ, c.ico);
        },
        {});
    ASSERT_TRUE(export_xmlisdoc(context, invoice, exports, id));
    EXPECT_EQ(exports._isdoc_file, out_folder("isdoc51") + c.name);
  }
}

TEST_F(Isdoc51Test, TheVersionSettingChoosesTheWriter) {
  const struct {
    const char* version;
    // "5.1.0" counts as 5.1, but an empty text or a leading blank does not, so the setting is not
    // trimmed before it is compared.
    bool v51;
  } cases[] = {{"5.1", true}, {"5.1.0", true}, {"", false}, {"5.2.3", false}, {" 5.1", false}};
  for (const auto& c : cases) EXPECT_EQ(wants_isdoc_51(c.version), c.v51) << c.version;
}

}  // namespace
}  // namespace dilna::testing
