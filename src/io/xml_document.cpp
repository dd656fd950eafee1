/*
 * Builds XML as a libxml2 tree and saves it, and reads XML text back into plain values. While
 * building, Document owns the tree and Node is only a raw pointer into it. Reading goes the other
 * way: parse copies the whole tree into nested Elements and frees it before returning, so the
 * result holds no libxml2 memory.
 */
#include "io/xml_document.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include "base/error.h"
#include "base/text.h"

namespace dilna::xml {

namespace {

// The pointer is good only while the string lives, so callers first copy their view into a named
// local; that copy also supplies the NUL byte libxml2 expects.
const xmlChar* chars(const std::string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }

xmlNodePtr as_node(void* node) { return static_cast<xmlNodePtr>(node); }

}  // namespace

Node Node::add(std::string_view name) {
  const std::string n(name);
  return Node(xmlNewChild(as_node(node_), nullptr, chars(n), nullptr));
}

Node Node::add(std::string_view name, std::string_view text) {
  Node child = add(name);
  // An empty text adds no text node, so the element stays without children.
  if (!text.empty()) child.add_text(text);
  return child;
}

void Node::set_attribute(std::string_view name, std::string_view value) {
  const std::string n(name), v(value);
  // An attribute already set under this name gets the new value instead of a second entry.
  xmlSetProp(as_node(node_), chars(n), chars(v));
}

void Node::add_text(std::string_view text) {
  const std::string t(text);
  xmlNodePtr node = as_node(node_);
  // A text node takes its content as it stands; it is escaped only when saved.
  xmlAddChild(node, xmlNewDocTextLen(node->doc, chars(t), static_cast<int>(t.size())));
}

void Node::add_cdata(std::string_view text) {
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

Node Document::root() { return Node(xmlDocGetRootElement(impl_->doc)); }

std::string Document::bytes(std::string_view encoding) const {
  xmlChar* buffer = nullptr;
  int size = 0;
  const std::string enc(encoding);
  xmlDocDumpFormatMemoryEnc(impl_->doc, &buffer, &size, enc.c_str(), 1);
  // libxml2 reports failure, such as an unknown encoding, by leaving the buffer null.
  if (buffer == nullptr) fail(error_number::general, "XML document could not be written in " + enc);
  std::string out(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(size));
  xmlFree(buffer);
  return out;
}

// The pointer leads into this element's own vector, so it dies when the element does or its
// children change.
const Element* Element::child(std::string_view child_name) const {
  for (const Element& c : children)
    if (c.name == child_name) return &c;
  return nullptr;
}

const Element* Element::at(std::string_view path) const {
  const Element* e = this;
  // With "A/B/C" and no A, the first round leaves null and the second returns it. Only the first
  // match is followed: a B under a second A is not found.
  for (const std::string& part : text::split(path, "/")) {
    if (e == nullptr) return nullptr;
    e = e->child(part);
  }
  return e;
}

std::vector<const Element*> Element::all(std::string_view child_name) const {
  std::vector<const Element*> out;
  for (const Element& c : children)
    if (c.name == child_name) out.push_back(&c);
  return out;
}

namespace {

std::string text_of(const xmlChar* s) { return s ? reinterpret_cast<const char*>(s) : ""; }

Element read(xmlNodePtr node) {
  Element e;
  e.name = text_of(node->name);
  // libxml2 keeps prefix and local name apart; they are joined again so that lookups use the name
  // as written.
  if (node->ns != nullptr && node->ns->prefix != nullptr) e.name = text_of(node->ns->prefix) + ":" + e.name;
  for (xmlAttrPtr a = node->properties; a != nullptr; a = a->next) {
    // The string is allocated for the caller, hence the xmlFree below; a null one becomes an empty
    // value.
    xmlChar* value = xmlNodeListGetString(node->doc, a->children, 1);
    std::string name = text_of(a->name);
    if (a->ns != nullptr && a->ns->prefix != nullptr) name = text_of(a->ns->prefix) + ":" + name;
    e.attributes[name] = text_of(value);
    xmlFree(value);
  }
  // Namespace declarations are not among the properties in libxml2, so they are added here.
  for (xmlNsPtr ns = node->nsDef; ns != nullptr; ns = ns->next)
    e.attributes[ns->prefix ? "xmlns:" + text_of(ns->prefix) : "xmlns"] = text_of(ns->href);
  for (xmlNodePtr c = node->children; c != nullptr; c = c->next) {
    if (c->type == XML_ELEMENT_NODE) e.children.push_back(read(c));
    // Text around child elements is run together: "x", a child, then "y" gives "xy".
    if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) e.text += text_of(c->content);
  }
  return e;
}

}  // namespace

Element parse(std::string_view bytes) {
  // No network, no DTD, no entity substitution: outside input cannot reach other files.
  const int options = XML_PARSE_NONET | XML_PARSE_NOBLANKS;
  xmlDocPtr doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr, options);
  if (doc == nullptr) fail(error_number::general, "XML document could not be read");
  Element root = read(xmlDocGetRootElement(doc));
  xmlFreeDoc(doc);
  return root;
}

}  // namespace dilna::xml
