// The ISDOCX package: attachments under plain, distinct names, their digests in the e-invoice,
// and a ZIP that the stock tools open and confirm.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>

#include <cstdlib>

#include "accounting/exports/isdoc/isdoc_export.h"
#include "export_fixture.h"
#include "io/digest.h"
#include "io/files.h"

namespace dilna::testing {
namespace {

// Runs the command through the shell and gathers its standard output in pieces of up to 512 bytes,
// until a read returns nothing. A pipe that cannot be opened gives an empty string and the exit
// status is not looked at, so callers judge a command by its text alone.
std::string output_of(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[512];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    ::pclose(pipe);
  }
  return out;
}

// The raw bytes of a hex digest as sha256sum prints it.
std::string from_hex(std::string_view hex) {
  std::string out;
  // Two digits make one byte: "4f" becomes 79. The bound i + 1 leaves a lone last digit out, and
  // std::stoi throws on a pair that does not start with a hex digit.
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    out += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
  return out;
}

class IsdocxTest : public ExportTest {
 protected:
  IsdocxTest() {
    exports._isdoc_path = out_folder("isdoc");
    attachment_a = (layout.root / "prilohy" / "op.pdf").string();
    // The upper-case extension differs from the other file's on purpose: the expected names below
    // show that it is kept as written.
    attachment_b = (layout.root / "prilohy" / "nahled.PDF").string();
    io::make_folders((layout.root / "prilohy").string());
    io::write_file(attachment_a, "%PDF-1.4 obchodní podmínky\n");
    io::write_file(attachment_b, "%PDF-1.4 náhled faktury\n");
  }
  bool run(Int id) { return export_xmlisdoc523(context, invoice, exports, id, {}); }

  std::string attachment_a, attachment_b;
};

TEST_F(IsdocxTest, APackageHoldsTheAttachmentsAndTheInvoiceWithConfirmedDigests) {
  const Int id = store_shared_invoice();
  // Five rows come before the null path that ends the list. The first has no file and is dropped
  // with a message, which leaves four to pack. The fourth and fifth would clash with a name
  // already in the package, so they are numbered.
  exports._prilohyidsocx = std::vector<AttachmentRow>{
      {.path = (layout.root / "prilohy" / "chybi.pdf").string(), .name = "Chybí"},
      {.path = attachment_a, .name = "Obchodní podmínky"},
      {.path = attachment_b, .name = "náhled.PDF"},
      {.path = attachment_a, .name = "Obchodní podmínky"},  // the same name again
      {.path = attachment_b, .name = "_FV2400017.isdoc"},   // the e-invoice's own name
      {.path = std::nullopt, .name = "ignored"},            // the list ends here
      {.path = attachment_a, .name = "never"},
  };
  ASSERT_TRUE(run(id));
  const Text package = out_folder("isdoc") + "0421_28456712_27081753_FV2400017.isdocx";
  EXPECT_EQ(exports._isdoc_file, package);
  // The plain e-invoice stays beside the package, though _isdoc_file names the package.
  EXPECT_TRUE(io::exists(real_suite_path(context, out_folder("isdoc") + "0421_28456712_27081753_FV2400017.isdoc")));
  ASSERT_EQ(host.ui.boxes().size(), 1u);  // the missing first attachment
  EXPECT_EQ(host.ui.boxes()[0].title, "Tvorba ISDOCX");
  EXPECT_NE(host.ui.boxes()[0].text.find("] nebyla nalezena!\rNebude vložena"), std::string::npos);

  const std::string isdoc = read(out_folder("isdoc") + "0421_28456712_27081753_FV2400017.isdoc");
  const io::xml::Node doc = read_xml(isdoc);
  const std::vector<const io::xml::Node*> supplements = doc.child("SupplementsList")->children_named("Supplement");
  // Must stop the test on a mismatch, because the loop below uses the same index for the four
  // expected names.
  ASSERT_EQ(supplements.size(), 4u);
  // Names lose their diacritics. One without an extension takes it from its path, so "Obchodní
  // podmínky" with op.pdf becomes "Obchodni podminky.pdf", and the number of a repeated name goes
  // before the extension.
  const char* names[] = {"Obchodni podminky.pdf", "nahled.PDF", "Obchodni podminky (2).pdf", "_FV2400017 (2).isdoc"};
  for (std::size_t i = 0; i < supplements.size(); ++i) {
    EXPECT_EQ(supplements[i]->child("Filename")->text(), names[i]);
    EXPECT_EQ(supplements[i]->child("DigestMethod")->attribute("Algorithm"),
              "http://www.w3.org/2000/09/xmldsig#sha256");
    // The mark follows the row's place in the list as given, not its place among the packed ones.
    // In the next test the first row is packed, and there it carries "true".
    EXPECT_FALSE(supplements[i]->attribute("preview"));  // row 1 was the missing one
  }
  // The export writes back into the caller's list. Index 1 is the first row that was packed: it
  // now holds the packed name, and its path starts with a quotation mark that attachment_a did not
  // have.
  EXPECT_EQ((*exports._prilohyidsocx)[1].name, "Obchodni podminky.pdf");
  EXPECT_EQ((*exports._prilohyidsocx)[1].path->front(), '"');

  // The stock tools open the package and confirm every digest.
  const std::string real_package = real_suite_path(context, package);
  const std::string unpacked = (layout.root / "unpacked").string();
  // With -o unzip overwrites without asking, so the test cannot hang on a prompt. The single
  // quotes keep the shell from splitting paths at spaces.
  ASSERT_EQ(std::system(("unzip -qq -o '" + real_package + "' -d '" + unpacked + "'").c_str()), 0);
  for (std::size_t i = 0; i < supplements.size(); ++i) {
    const std::string sum = output_of("sha256sum '" + unpacked + "/" + names[i] + "'");
    // sha256sum prints 64 hex digits before the file name. They become 32 raw bytes, and the
    // base64 of those bytes, not of the hex text, is what DigestValue holds.
    EXPECT_EQ(io::base64(from_hex(sum.substr(0, 64))), supplements[i]->child("DigestValue")->text()) << names[i];
  }
  EXPECT_EQ(io::read_file(unpacked + "/_FV2400017.isdoc"), isdoc);
  // The -Z1 listing gives one name per line in archive order, so this also fixes the order:
  // attachments as listed, the e-invoice last.
  const std::string listing = output_of("unzip -Z1 '" + real_package + "'");
  EXPECT_EQ(listing,
            "Obchodni podminky.pdf\nnahled.PDF\nObchodni podminky (2).pdf\n_FV2400017 (2).isdoc\n_FV2400017.isdoc\n");
}

TEST_F(IsdocxTest, EveryExportPacksInAFolderOfItsOwn) {
  const Int id = store_shared_invoice();
  // Builds a fresh list for each run, since the export changes the rows it is given.
  const auto list = [&] { return std::vector<AttachmentRow>{{.path = attachment_a, .name = "podmínky"}}; };
  exports._prilohyidsocx = list();
  ASSERT_TRUE(run(id));
  // Copied before the list is replaced, so that the second run's path can be compared with it.
  const Text first = *(*exports._prilohyidsocx)[0].path;
  // A file left in the folder of a later time of day must not travel with the next package.
  exports._prilohyidsocx = list();
  ASSERT_TRUE(run(id));
  EXPECT_NE(*(*exports._prilohyidsocx)[0].path, first);
  EXPECT_EQ(output_of("unzip -Z1 '" + real_suite_path(context, exports._isdoc_file) + "'"),
            "podminky.pdf\n_FV2400017.isdoc\n");
  EXPECT_EQ(read_xml(read(out_folder("isdoc") + "0421_28456712_27081753_FV2400017.isdoc"))
                .at("SupplementsList/Supplement")
                ->attribute("preview"),
            "true");
}

// An empty path and an empty name each make a row unusable, without a message. A list that was
// given still leaves its mark: SupplementsList is present but has no children, and the result is
// .isdoc, not .isdocx.
TEST_F(IsdocxTest, AListWithoutUsableRowsGivesAnEmptyListAndThePlainFile) {
  const Int id = store_shared_invoice();
  exports._prilohyidsocx = std::vector<AttachmentRow>{{.path = "", .name = "x"}, {.path = attachment_a, .name = ""}};
  ASSERT_TRUE(run(id));
  EXPECT_EQ(exports._isdoc_file, out_folder("isdoc") + "0421_28456712_27081753_FV2400017.isdoc");
  const io::xml::Node doc = parsed(exports._isdoc_file);
  ASSERT_NE(doc.child("SupplementsList"), nullptr);
  EXPECT_TRUE(doc.child("SupplementsList")->children.empty());
  EXPECT_TRUE(host.ui.boxes().empty());
}

TEST_F(IsdocxTest, AFailedPackingFailsAndKeepsTheOlderPackage) {
  const Int id = store_shared_invoice();
  // The export has not run yet, so the test makes the output folder itself before placing the
  // older package under the final name.
  const std::string older = real_suite_path(context, out_folder("isdoc") + "0421_28456712_27081753_FV2400017.isdocx");
  io::make_folders(real_suite_path(context, out_folder("isdoc")));
  io::write_file(older, "older package");
  // A folder where the package's temporary file would go makes the packing fail.
  io::make_folders(older + ".part" + std::to_string(::getpid()) + "/x");
  exports._prilohyidsocx = std::vector<AttachmentRow>{{.path = attachment_a, .name = "podmínky.pdf"}};
  EXPECT_FALSE(run(id));
  EXPECT_EQ(exports._isdoc_file, "");
  // The old bytes survive only if the new package is built under another name and takes the final
  // one after packing succeeds.
  EXPECT_EQ(io::read_file(older), "older package");
  ASSERT_FALSE(host.ui.boxes().empty());
  EXPECT_NE(host.ui.boxes().back().text.find("Nepodařila se komprimace [ZIP] isdoc+příloh do souboru ISDOCX!"),
            std::string::npos);
}

}  // namespace
}  // namespace dilna::testing
