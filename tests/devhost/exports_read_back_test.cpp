// Every file that the sample workshop's exports report as written reads back: parsed by the XML
// reader in the encoding it declares, and each e-invoice valid against the public schema where
// that lies beside the repository.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/text.h"
#include "host_command.h"
#include "io/xml.h"

namespace dilna::testing {
namespace {

namespace fs = std::filesystem;

// The public schema is not part of the repository; without it the files are only parsed.
std::optional<fs::path> isdoc_schema() {
  const char* given = std::getenv("DILNA_ISDOC_SCHEMA");
  const char* source = std::getenv("DILNA_SOURCE_DIR");
  const fs::path schema =
      given ? fs::path(given) : fs::path(source ? source : ".") / ".." / "shared" / "isdoc" / "isdoc-invoice-5.2.3.xsd";
  if (!fs::exists(schema)) return std::nullopt;
  return schema;
}

bool valid_against(const fs::path& schema, const fs::path& file) {
  const std::string command =
      "xmllint --noout --nonet --schema '" + schema.string() + "' '" + file.string() + "' >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

TEST(ExportsReadBack, EveryFileTheSampleWorkshopWritesParsesAndEachEInvoiceValidates) {
  test::TempFolder scratch;
  const fs::path dir = scratch.path() / "dilna";
  ASSERT_EQ(run_host(scratch.path(), {"init", dir.string(), "--orders", "6"}).exit_code, 0);
  ASSERT_EQ(run_host(scratch.path(), {"close", dir.string(), "--all"}).exit_code, 0);
  const std::optional<fs::path> schema = isdoc_schema();
  int isdoc_files = 0;
  int xml_files = 0;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    const std::string extension = text::upper(entry.path().extension().string());
    if (extension != ".ISDOC" && extension != ".XML") continue;
    (extension == ".ISDOC" ? isdoc_files : xml_files) += 1;
    const io::xml::Parsed parsed = io::xml::parse(contents(entry.path()));
    EXPECT_TRUE(parsed.root) << entry.path() << ": " << parsed.error;
    if (extension == ".ISDOC" && schema) {
      EXPECT_TRUE(valid_against(*schema, entry.path())) << entry.path();
    }
  }
  EXPECT_GE(isdoc_files, 6);  // an invoice's e-invoice for at least each order that bills by invoice
  EXPECT_GE(xml_files, 1);
}

}  // namespace
}  // namespace dilna::testing
