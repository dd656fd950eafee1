/*
 * Holds the sample request text, with CRLF line ends, and writes it to a folder beside the program
 * folder.
 */
#include "devhost/billing_template.h"

#include "io/files.h"

namespace dilna::devhost {

// The `extern` declaration in the header gives this constant external linkage; a namespace-level
// const would otherwise be private to its source.
const std::string_view sample_billing_template =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
    "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">\r\n"
    "  <soap:Body>\r\n"
    "    <StavFakturace xmlns=\"urn:dilna:sample:fleet\">\r\n"
    "      <icoOdesilatele>#icoOdesilatele#</icoOdesilatele>\r\n"
    "      <icoPrijemce>#icoPrijemce#</icoPrijemce>\r\n"
    "      <cisloFaktury>#cisloFakturyOdesilatele#</cisloFaktury>\r\n"
    "    </StavFakturace>\r\n"
    "  </soap:Body>\r\n"
    "</soap:Envelope>\r\n";

void write_billing_template(const std::filesystem::path& program_folder) {
  const std::filesystem::path folder = program_folder.parent_path() / "_400" / "xml";
  // The folders are made first, so that the write has a place to go.
  io::make_folders(folder.string());
  io::write_file((folder / "_fakturace.xml").string(), sample_billing_template);
}

}  // namespace dilna::devhost
