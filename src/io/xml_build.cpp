#include "io/xml.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include "base/error.h"

namespace dilna::io::xml {

namespace {

const xmlChar* chars(const std::string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }

xmlNodePtr as_node(void* node) { return static_cast<xmlNodePtr>(node); }

}  // namespace

Element Element::add(std::string_view name) {
  const std::string n(name);
  return Element(xmlNewChild(as_node(node_), nullptr, chars(n), nullptr));
}

Element Element::add(std::string_view name, std::string_view text) {
  Element child = add(name);
  if (!text.empty()) child.add_text(text);
  return child;
}

void Element::set_attribute(std::string_view name, std::string_view value) {
  const std::string n(name), v(value);
  xmlSetProp(as_node(node_), chars(n), chars(v));
}

void Element::add_text(std::string_view text) {
  const std::string t(text);
  xmlNodePtr node = as_node(node_);
  // A text node takes its content as it stands; it is escaped only when saved.
  xmlAddChild(node, xmlNewDocTextLen(node->doc, chars(t), static_cast<int>(t.size())));
}

void Element::add_cdata(std::string_view text) {
  xmlNodePtr node = as_node(node_);
  const std::string t(text);
  xmlAddChild(node, xmlNewCDataBlock(node->doc, chars(t), static_cast<int>(t.size())));
}

struct Document::Impl {
  xmlDocPtr doc = nullptr;
};

Document::Document(std::string_view root_name) : impl_(std::make_unique<Impl>()) {
  impl_->doc = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
  const std::string n(root_name);
  xmlDocSetRootElement(impl_->doc, xmlNewDocNode(impl_->doc, nullptr, chars(n), nullptr));
}

Document::~Document() { xmlFreeDoc(impl_->doc); }

Element Document::root() { return Element(xmlDocGetRootElement(impl_->doc)); }

std::string Document::bytes(std::string_view encoding) const {
  xmlChar* buffer = nullptr;
  int size = 0;
  const std::string enc(encoding);
  xmlDocDumpFormatMemoryEnc(impl_->doc, &buffer, &size, enc.c_str(), 1);
  if (buffer == nullptr) fail(error_number::general, "XML document could not be written in " + enc);
  std::string out(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(size));
  xmlFree(buffer);
  return out;
}

}  // namespace dilna::io::xml
