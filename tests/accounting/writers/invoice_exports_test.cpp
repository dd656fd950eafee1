// The exports a committed invoice runs: their failures never cost the stored invoice its id or
// number, and an error no export catches reaches the host through the result of the stored
// invoice, once the write has ended; it is never raised.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "accounting/foundation/folders.h"
#include "invoice_fixture.h"
#include "io/files.h"

namespace dilna::testing {
namespace {

class InvoiceExportsTest : public InvoiceTest {
 protected:
  InvoiceExportsTest() {
    // The e-invoice names the supplier from the host's company card.
    host.tc.companies = cards.get();
    if (auto company = cards->Firma_Karta(2)) host.tc.oFirma = *company;
  }

  Text folder(std::string_view name) const { return (layout.root / "out" / name).string() + "/"; }

  std::string read(const Text& suite_path) const {
    std::ifstream in(real_suite_path(context, suite_path), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  void expect_stored_under_final_number(const pohledavka& invoice) {
    const Text* number = invoice.result().number_text();
    ASSERT_NE(number, nullptr);
    EXPECT_TRUE(text::starts_with(*number, "FV24")) << *number;
    const std::vector<Row> headers = stored("fi_hlav");
    ASSERT_EQ(headers.size(), 1u);
    EXPECT_EQ(headers[0][fi_hlav::id_fak], invoice.result().noveID);
    EXPECT_EQ(text::trim(headers[0][fi_hlav::cis_fak]), *number);
  }
};

TEST_F(InvoiceExportsTest, TheEInvoiceCarriesTheFinalNumber) {
  pohledavka invoice(context);
  fill(invoice);
  invoice.writer.exports._isdoc_gener = true;
  invoice.writer.exports._isdoc_path = folder("isdoc");
  ASSERT_TRUE(invoice.zapispohledavku()) << invoice.result().kodchyby << " " << invoice.result().popischyby;
  EXPECT_EQ(invoice.result().kodchyby, 0) << invoice.result().popischyby;
  expect_stored_under_final_number(invoice);
  const Text& file = invoice.writer.exports._isdoc_file;
  ASSERT_FALSE(file.empty());
  const std::string content = read(file);
  EXPECT_NE(content.find("<ID>" + *invoice.result().number_text() + "</ID>"), std::string::npos) << content;
  EXPECT_EQ(content.find("New0"), std::string::npos);
}

TEST_F(InvoiceExportsTest, AFailedHistoryExportLeavesItsCodeButNotTheStoredInvoicesIdToTheEInvoice) {
  pohledavka invoice(context);
  fill(invoice);
  invoice.state.in._xml_gener_history = true;  // no folder: the history export fails with 201
  invoice.writer.exports._isdoc_gener = true;
  invoice.writer.exports._isdoc_path = folder("isdoc");
  ASSERT_TRUE(invoice.zapispohledavku());
  EXPECT_EQ(invoice.result().kodchyby, 201);
  EXPECT_EQ(invoice.result().radekchyby, 0);
  expect_stored_under_final_number(invoice);
  EXPECT_FALSE(invoice.writer.exports._isdoc_file.empty());  // the e-invoice found the invoice by its id
}

TEST_F(InvoiceExportsTest, AnUnwritableFolderIsReportedThroughTheStoredInvoicesResult) {
  // A file where the folder should be.
  std::filesystem::create_directories(layout.root / "out");
  std::ofstream(layout.root / "out" / "blocked") << "x";
  pohledavka invoice(context);
  fill(invoice);
  invoice.state.in._xml_gener = true;  // runs first and fails: the exports after it do not run
  invoice.state.in._xml_logo = false;
  invoice.state.in._xml_path = folder("blocked");
  invoice.writer.exports._isdoc_gener = true;
  invoice.writer.exports._isdoc_path = folder("isdoc");
  ASSERT_NO_THROW(EXPECT_TRUE(invoice.zapispohledavku()));
  EXPECT_EQ(invoice.result().kodchyby, 201);
  EXPECT_TRUE(invoice.result().popischyby.starts_with("P: ")) << invoice.result().popischyby;
  EXPECT_EQ(invoice.result().radekchyby, 0);
  EXPECT_TRUE(invoice.writer.exports._isdoc_file.empty());
  // The host's error handling has it.
  EXPECT_NE(io::read_file((host.folder.path() / "chyby.log").string()).find("pohledavka"), std::string::npos);
  EXPECT_EQ(connections.level(), 0);  // the writer's own transaction was committed
  expect_stored_under_final_number(invoice);
  EXPECT_EQ(stored_rows("fi_radky"), 1u);
  // The number was confirmed: the next invoice takes the one after it.
  const Text first = *invoice.result().number_text();
  pohledavka next(context);
  fill(next);
  ASSERT_TRUE(next.zapispohledavku()) << next.result().popischyby;
  EXPECT_NE(*next.result().number_text(), first);
}

TEST_F(InvoiceExportsTest, UnderTheCallersTransactionAnExportErrorLeavesItOpen) {
  std::filesystem::create_directories(layout.root / "out");
  std::ofstream(layout.root / "out" / "blocked") << "x";
  connections.begin();
  pohledavka invoice(context);
  fill(invoice);
  invoice.writer.exports._isdoc_gener = true;
  invoice.writer.exports._isdoc_path = folder("blocked");
  EXPECT_TRUE(invoice.zapispohledavku());
  EXPECT_EQ(invoice.result().kodchyby, 201);
  EXPECT_EQ(connections.level(), 1);
  EXPECT_EQ(stored_rows("fi_hlav"), 0u);  // nothing is permanent before the caller ends it
  connections.end();
  EXPECT_EQ(stored_rows("fi_hlav"), 1u);
}

}  // namespace
}  // namespace dilna::testing
