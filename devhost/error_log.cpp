/*
 * Keeps errors as lines of eight tab-separated fields: record appends one, and entries splits them
 * back into ErrorEntry values. Both must agree on the number and order of the fields, and field
 * keeps separators out of the texts so that the split holds.
 */
#include "devhost/error_log.h"

#include <fstream>

#include "base/error.h"

namespace dilna::devhost {
namespace {

// One entry a line, fields split by tabs; tabs and line breaks inside a field become blanks.
std::string field(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return out;
}

}  // namespace

void FileErrorHandler::record(const ErrorReport& report) {
  std::ofstream out(file_, std::ios::app | std::ios::binary);
  out << field(clock_.local_now().iso()) << '\t' << field(report.object) << '\t' << report.number << '\t'
      << field(report.procedure) << '\t' << report.line << '\t' << report.session << '\t' << (lPreskocDialog ? 0 : 1)
      << '\t' << field(report.message) << '\n';
  // Flushing first brings a failed write to light in the stream's state, which the next line
  // tests.
  out.flush();
  if (!out) fail(error_number::file_access, "Chybu nelze zapsat do protokolu " + file_.string());
}

std::vector<ErrorEntry> FileErrorHandler::entries() const {
  std::vector<ErrorEntry> entries;
  std::ifstream in(file_, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
      parts.push_back(line.substr(start, tab - start));
    parts.push_back(line.substr(start));
    // A line without exactly eight parts, such as one cut off before its message, is skipped.
    if (parts.size() != 8) continue;
    entries.push_back({parts[0], parts[1], std::stoi(parts[2]), parts[3], std::stoi(parts[4]), std::stoi(parts[5]),
                       parts[6] == "1", parts[7]});
  }
  return entries;
}

}  // namespace dilna::devhost
