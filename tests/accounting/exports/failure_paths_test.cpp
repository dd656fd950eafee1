// The exports made to fail where their output goes: a folder that cannot be made, because a file
// stands in its place.
#include <gtest/gtest.h>

#include "accounting/exports/isdoc/isdoc_export.h"
#include "accounting/exports/xml/invoice_xml.h"
#include "export_fixture.h"
#include "io/files.h"
#include "schema/invoices.h"

namespace dilna::testing {
namespace {

class CardOnly final : public VehicleCards {
 public:
  std::vector<std::pair<Text, Value>> card(Int) override { return {{"V_SPZ", Text("2SC 4411")}}; }
};

class OutputFailures : public ExportTest {
 protected:
  // The suite path of a folder whose place a file takes, so that nothing can be written there.
  Text blocked_folder(std::string_view name) {
    const Text folder = out_folder(name);
    const std::string real = real_suite_path(context, folder);
    std::filesystem::remove_all(real);
    std::filesystem::create_directories(std::filesystem::path(real).parent_path());
    io::write_file(real, "not a folder");
    return folder;
  }
  CardOnly vehicles;
};

TEST_F(OutputFailures, TheHistoryReportsAFolderThatCannotBeWrittenWithCode201) {
  const Int id = store_shared_invoice();
  Table& headers = accounting(fi_hlav::table);
  headers.set_order("XID_FAK");
  ASSERT_TRUE(headers.seek(id));
  exports.vehicles = &vehicles;
  invoice.in._id_vozu = 4711;
  invoice.in._xml_path_history = blocked_folder("historie");
  bool written = true;
  EXPECT_NO_THROW(written = export_xml_history(context, invoice, exports));
  EXPECT_FALSE(written);
  EXPECT_EQ(invoice.common.result.kodchyby, 201);
  EXPECT_EQ(invoice.in._xml_file_history, "");
}

// The e-invoice leaves an error of its folder or its save to the caller's error handling; it
// still gives the host its decimal symbol back and names no file.
TEST_F(OutputFailures, TheEInvoiceLeavesAFolderThatCannotBeMadeToTheCaller) {
  const Int id = store_shared_invoice();
  exports._isdoc_path = blocked_folder("isdoc");
  context.goTC.cnumber_point = ",";
  EXPECT_THROW(export_xmlisdoc523(context, invoice, exports, id, {}), Error);
  EXPECT_EQ(context.goTC.cnumber_point, ",");
  EXPECT_EQ(exports._isdoc_file, "");
}

}  // namespace
}  // namespace dilna::testing
