// A document built from outside names and texts (a host's extension nodes, a vehicle card's
// members, a customer's name as stored): the writer either refuses it or writes a file that a
// reader takes, in both of its encodings, with every text read back as it was kept.
//
// The input is lines: the root's name, then pairs of an element's name and its text; the last
// element also gets the text as an attribute under the name of the line after it, and a CDATA
// section.
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "fuzz/readers.h"
#include "io/xml.h"

namespace {

std::vector<std::string_view> lines_of(std::string_view input) {
  std::vector<std::string_view> lines;
  while (!input.empty() && lines.size() < 64) {
    const std::size_t end = input.find('\n');
    lines.push_back(input.substr(0, end));
    input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
  }
  return lines;
}

// Each element's text, attribute and CDATA read back alike in UTF-8; in windows-1250 the CDATA
// holds no character reference that its text did not, since there one reads as its own text.
void expect_texts_read_back(const dilna::io::xml::Node& root, const std::vector<std::string_view>& lines, bool utf8) {
  using dilna::fuzz::expect;
  std::size_t line = 2;
  for (const dilna::io::xml::Node& element : root.children) {
    if (!element.is_element() || line >= lines.size()) continue;
    const dilna::io::xml::Node* cdata = element.child("c");
    expect(cdata != nullptr);
    const std::string text = element.own_text();
    // Blanks alone beside a child element are layout to the reader, which drops them; the
    // exports write no text beside child elements.
    const bool blanks_only = cdata->text().find_first_not_of(" \t\r\n") == std::string::npos;
    const std::string kept = blanks_only && text.empty() ? cdata->text() : text;
    if (utf8) expect(cdata->text() == kept);
    if (line + 1 < lines.size() && !element.attributes.empty()) expect(element.attributes.back().second == kept);
    if (lines[line].find("&#") == std::string_view::npos) expect(cdata->text().find("&#") == std::string::npos);
    line += 2;
  }
}

}  // namespace

void dilna::fuzz::xml_writer(std::string_view input) {
  using namespace dilna;
  const std::vector<std::string_view> lines = lines_of(input);
  if (lines.empty()) return;
  try {
    io::xml::Document document(lines[0]);
    for (std::size_t i = 1; i + 1 < lines.size(); i += 2) {
      io::xml::Element element = document.root().add(lines[i], lines[i + 1]);
      if (i + 2 < lines.size()) element.set_attribute(lines[i + 2], lines[i + 1]);
      element.add("c").add_cdata(lines[i + 1]);
    }
    for (const char* encoding : {"UTF-8", "windows-1250"}) {
      std::string bytes;
      try {
        bytes = document.bytes(encoding);
      } catch (const Error&) {
        continue;  // a name that the code page lacks: refused, never written
      }
      const io::xml::Parsed parsed = io::xml::parse(bytes);
      expect(parsed.root.has_value());
      expect_texts_read_back(*parsed.root, lines, encoding == std::string_view("UTF-8"));
    }
  } catch (const Error&) {
    // A name that is no XML name is refused.
  }
}
