// Any reply of a distributor's service as the XML layer reads it, and the copy that is
// archived from the tree: that copy must read again as the same tree.
#include <string_view>

#include "base/text.h"
#include "fuzz/readers.h"
#include "io/xml.h"

void dilna::fuzz::xml_reply(std::string_view input) {
  using namespace dilna;
  const io::xml::Parsed parsed = io::xml::parse(input);
  if (!parsed.root) return;
  const std::string copy = io::xml::to_xml(*parsed.root);
  (void)text::upper(copy);
  (void)parsed.root->descendants("Body", true);
  (void)parsed.root->text();
  const io::xml::Parsed again = io::xml::parse(copy);
  expect(again.root && io::xml::to_xml(*again.root) == copy);
}
