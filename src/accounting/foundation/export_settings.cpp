#include "accounting/foundation/export_settings.h"

#include <algorithm>
#include <string>
#include <vector>

#include "accounting/foundation/folders.h"
#include "base/codepage.h"
#include "base/error.h"
#include "base/text.h"
#include "host/context.h"
#include "io/files.h"

namespace dilna {
namespace {

constexpr std::size_t longest_line = 254;

// A line ends at CR, LF or CR LF, or after 254 characters (one byte each in windows-1250): the
// rest of a longer line is read as the next line.
std::vector<Text> first_lines(std::string_view bytes, std::size_t count) {
  std::vector<Text> lines;
  std::size_t start = 0;
  while (lines.size() < count && start < bytes.size()) {
    std::size_t end = std::min(bytes.find_first_of("\r\n", start), bytes.size());
    const bool cut = end - start > longest_line;
    if (cut) end = start + longest_line;
    lines.push_back(codepage::from_cp1250(bytes.substr(start, end - start)));
    start = end;
    if (cut) continue;
    if (start < bytes.size() && bytes[start] == '\r') ++start;
    if (start < bytes.size() && bytes[start] == '\n') ++start;
  }
  lines.resize(count);
  return lines;
}

}  // namespace

SecondXmlSettings read_second_xml_settings(const Context& context) {
  SecondXmlSettings settings;
  const std::string file = real_suite_path(context, context.goTC.cfn_dblsystemroot + "102\\files\\exp_xml2.ini");
  if (!io::exists(file)) return settings;
  settings._xml_gener2 = true;
  std::string bytes;
  try {
    bytes = io::read_file(file);
  } catch (const Error&) {
    return settings;
  }
  return second_xml_settings_of(bytes);
}

SecondXmlSettings second_xml_settings_of(std::string_view bytes) {
  SecondXmlSettings settings;
  settings._xml_gener2 = true;
  const std::vector<Text> lines = first_lines(bytes, 3);
  settings._xml_path2 = lines[0];
  if (!settings._xml_path2.ends_with('\\')) settings._xml_path2 += '\\';
  settings._xml_typ2 = text::trim(lines[1]);
  settings._xml_mail = text::lower(text::trim(lines[2]));
  return settings;
}

}  // namespace dilna
