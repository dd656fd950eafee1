// The export settings files: exp_xml2.ini (three lines, Windows-1250) and exp_isdoc.ini (its
// first line, UTF-8 or Windows-1250). One input is read as both.
#include <string_view>

#include "accounting/exports/isdoc/isdoc_export.h"
#include "accounting/foundation/export_settings.h"
#include "base/text.h"
#include "fuzz/readers.h"

void dilna::fuzz::export_ini(std::string_view input) {
  const SecondXmlSettings second = second_xml_settings_of(input);
  // Each line counts at most 254 characters; the folder gets its backslash.
  expect(text::length(second._xml_path2) <= 255 && second._xml_path2.ends_with('\\'));
  expect(text::length(second._xml_typ2) <= 254 && text::length(second._xml_mail) <= 254);
  const Text folder = isdoc_folder_of_settings(input);
  expect(folder.empty() || folder.ends_with('\\') || folder.ends_with('/'));
}
