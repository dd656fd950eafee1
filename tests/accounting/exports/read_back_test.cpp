// Every export of the shared invoice, read back: each file parses in the encoding it declares,
// carries the stored invoice's number and total, and the e-invoice embedded in the document and
// history XML is the same invoice as the one written on its own. An e-invoice of version 5.2.3
// validates against the public schema where that lies beside the repository.
#include <gtest/gtest.h>

#include "accounting/exports/isdoc/isdoc_export.h"
#include "accounting/exports/xml/invoice_xml.h"
#include "export_fixture.h"
#include "schema/invoices.h"

namespace dilna::testing {
namespace {

class ReadBackTest : public ExportTest {
 protected:
  ReadBackTest() {
    invoice.in._xml_path = out_folder("xml");
    invoice.in._xml_path2 = out_folder("xml2");
    invoice.in._xml_path_history = out_folder("historie");
    invoice.in._xml_logo = false;
    exports._isdoc_path = out_folder("isdoc");
    exports._xml_with_isdoc = true;
    exports.vehicles = &vehicles;
  }

  // The e-invoice's number and amount to pay, as a reader finds them.
  static std::pair<std::string, std::string> number_and_total(const io::xml::Node& isdoc) {
    const io::xml::Node* id = isdoc.child("ID");
    const io::xml::Node* total = isdoc.at("LegalMonetaryTotal/PayableAmount");
    return {id ? id->text() : "", total ? total->text() : ""};
  }

  // The e-invoice in the CDATA section of the last row of a document or history XML.
  static io::xml::Node embedded(const io::xml::Node& rows) {
    const std::vector<const io::xml::Node*> radky = rows.children_named("Radek");
    if (radky.empty()) throw std::runtime_error("no rows");
    return read_xml(radky.back()->own_text());
  }

  NoVehicleCard vehicles;
};

TEST_F(ReadBackTest, EveryExportOfTheSharedInvoiceReadsBackAsTheStoredInvoice) {
  const Int id = store_shared_invoice();
  const Row header = *accounting(fi_hlav::table).first(fi_hlav::XID_FAK, id);
  accounting(fi_hlav::table).go(header.recno());  // the exports read the current invoice
  const Text number = text::trim(header[fi_hlav::cis_fak]);
  ASSERT_EQ(number, "FV2400017");

  ASSERT_TRUE(export_xmlisdoc523(context, invoice, exports, id, std::nullopt));
  const Text isdoc523 = exports._isdoc_file;
  const auto expected = number_and_total(parsed(isdoc523));
  EXPECT_EQ(expected.first, number);
  EXPECT_FALSE(expected.second.empty());
  expect_valid(isdoc523);
  ASSERT_TRUE(export_xmlisdoc(context, invoice, exports, id, std::nullopt));
  EXPECT_EQ(number_and_total(parsed(exports._isdoc_file)), expected);  // version 5.1: the same invoice

  ASSERT_TRUE(export_xml(context, invoice, exports, header));
  const io::xml::Node document = parsed(invoice.in._xml_file);
  EXPECT_EQ(document.at("Doklad/Cis_Fak")->text(), number);
  EXPECT_EQ(number_and_total(embedded(*document.child("Doklad"))), expected);

  ASSERT_TRUE(export_xml2(context, invoice, exports, header));
  EXPECT_EQ(parsed(out_folder("xml2") + "0421_28456712_FV2400017.xml").at("Doklad/Cis_Fak")->text(), number);

  ASSERT_TRUE(export_xml_history(context, invoice, exports)) << invoice.common.result.popischyby;
  const io::xml::Node history = parsed(invoice.in._xml_file_history);
  EXPECT_EQ(history.at("Hlavicka/Cis_Fak")->text(), number);
  EXPECT_EQ(number_and_total(embedded(*history.child("Radky"))), expected);
}

}  // namespace
}  // namespace dilna::testing
