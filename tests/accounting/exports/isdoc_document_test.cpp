// The e-invoice of the shared invoice, whole, and the header rules around it.
#include <gtest/gtest.h>

#include "accounting/exports/isdoc/isdoc_export.h"
#include "export_fixture.h"
#include "io/files.h"
#include "schema/invoices.h"

namespace dilna::testing {
namespace {

// Exports the shared invoice with export_xmlisdoc523 and compares the file byte for byte with a
// stored one. The run must also store one identifier row, leave the error code at 0 and give a
// valid document.
class IsdocDocumentTest : public ExportTest {
 protected:
  bool run(Int id, std::optional<Int> branch = {}) {
    exports._isdoc_path = out_folder("isdoc");
    return export_xmlisdoc523(context, invoice, exports, id, branch);
  }
};

TEST_F(IsdocDocumentTest, TheSharedInvoiceIsWrittenAsTheExpectedFile) {
  const Int id = store_shared_invoice();
  ASSERT_TRUE(run(id));
  EXPECT_EQ(exports._isdoc_file, out_folder("isdoc") + "0421_28456712_27081753_FV2400017.isdoc");
  const std::string written = read(exports._isdoc_file);
  // Setting this variable rewrites the expected file from the current output, so the next
  // comparison passes whatever was written.
  if (std::getenv("DILNA_WRITE_EXPECTED")) io::write_file(expected_file("isdoc523.isdoc"), written);
  EXPECT_EQ(written, io::read_file(expected_file("isdoc523.isdoc")));
  EXPECT_EQ(guid_rows(id), 1u);
  EXPECT_EQ(invoice.common.result.kodchyby, 0);
  expect_valid(exports._isdoc_file);
}

}  // namespace
}  // namespace dilna::testing
