#pragma once
// The settings file of the second document XML of invoices: "exp_xml2.ini" in the folder
// "102\files\" of the data-system root. Its presence switches the export on; its three lines
// give the target folder, the invoice types and the e-mail option.
#include <string_view>

#include "base/value.h"

namespace dilna {

struct Context;

struct SecondXmlSettings {
  bool _xml_gener2 = false;  // the file exists
  Text _xml_path2;           // first line, with a backslash added when it lacks one
  Text _xml_typ2;            // second line, trimmed
  Text _xml_mail;            // third line, trimmed, in lower case
};

// Reads the file anew. Each line counts up to its line end and at most 254 characters; a
// missing line gives an empty value. A file that exists but cannot be read gives the switch
// alone. Raises nothing for a missing or unreadable file.
SecondXmlSettings read_second_xml_settings(const Context& context);
// The settings that the bytes of the existing file give.
SecondXmlSettings second_xml_settings_of(std::string_view bytes);

}  // namespace dilna
