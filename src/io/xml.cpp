/*
 * Turns XML bytes into a tree of plain nodes, answers look-ups on that tree and writes it back as
 * text. parse lets libxml2 build its own document, refuses it on the first recorded error, and
 * copies it through element_of and append_children, which call each other down the levels. The
 * copy owns its strings, so nothing of libxml2 outlives the call. Look-ups hand out pointers into
 * the tree, which hold only while the tree lives and its child lists stay unchanged.
 */
#include "io/xml.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <memory>

#include "io/xml_escaping.h"

namespace dilna::io::xml {

namespace {

std::string as_text(const xmlChar* s) { return s ? std::string(reinterpret_cast<const char*>(s)) : std::string(); }

std::string qualified(const xmlChar* name, const xmlNs* ns) {
  if (ns != nullptr && ns->prefix != nullptr) return as_text(ns->prefix) + ":" + as_text(name);
  return as_text(name);
}

bool only_white_space(std::string_view s) { return s.find_first_not_of(" \t\r\n") == std::string_view::npos; }

void append_children(const xmlNode* from, Node& to);

// A namespace declaration's value as written: the parser keeps an ampersand in it as the
// reference "&#38;", where every other attribute gets the character itself.
std::string namespace_uri(const xmlChar* href) {
  constexpr std::string_view ampersand = "&#38;";
  const std::string kept = as_text(href);
  std::string uri;
  std::size_t from = 0;
  // Copies the stretch before each reference, then a bare ampersand: in "a&#38;b" the reference is
  // found at 1, "a" and "&" are added, and the search goes on from 6. What has been replaced is
  // not scanned again.
  for (std::size_t at = kept.find(ampersand); at != std::string::npos; at = kept.find(ampersand, from)) {
    uri.append(kept, from, at - from);
    uri += '&';
    from = at + ampersand.size();
  }
  uri.append(kept, from);
  return uri;
}

// Only the declarations made on this very element are listed, and they come before the other
// attributes, so the order between the two kinds is not kept from the source.
Node element_of(const xmlNode* element) {
  Node node;
  node.name = qualified(element->name, element->ns);
  // Namespace declarations are attributes as far as the document's text goes.
  for (const xmlNs* ns = element->nsDef; ns != nullptr; ns = ns->next) {
    node.attributes.emplace_back(ns->prefix ? "xmlns:" + as_text(ns->prefix) : "xmlns", namespace_uri(ns->href));
  }
  for (const xmlAttr* a = element->properties; a != nullptr; a = a->next) {
    // The string is allocated by libxml2 for the caller, hence the deleter; a null one becomes an
    // empty value through as_text.
    std::unique_ptr<xmlChar, decltype(xmlFree)> value(xmlNodeListGetString(element->doc, a->children, 1), xmlFree);
    node.attributes.emplace_back(qualified(a->name, a->ns), as_text(value.get()));
  }
  append_children(element, node);
  return node;
}

bool has_element_children(const xmlNode* node) {
  for (const xmlNode* c = node->children; c != nullptr; c = c->next) {
    if (c->type == XML_ELEMENT_NODE) return true;
  }
  return false;
}

void append_children(const xmlNode* from, Node& to) {
  // Blanks beside child elements are indentation; an element's only text is content, a single blank too.
  const bool indented = has_element_children(from);
  // Node types other than elements, text and CDATA, such as comments, leave nothing in the tree.
  // The text on both sides of a comment therefore joins up: "x", a comment and "y" give one text
  // "xy".
  for (const xmlNode* c = from->children; c != nullptr; c = c->next) {
    if (c->type == XML_ELEMENT_NODE) {
      to.children.push_back(element_of(c));
    } else if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) {
      std::string value = as_text(c->content);
      // Blanks in a CDATA section were written on purpose and stay, even beside child elements.
      if (c->type == XML_TEXT_NODE && indented && only_white_space(value)) continue;
      // Adjacent text and CDATA read as one text.
      if (!to.children.empty() && to.children.back().is_text()) {
        to.children.back().value += value;
      } else {
        to.children.push_back(Node{Node::Kind::text, {}, std::move(value), {}, {}});
      }
    }
  }
}

// The first error of a parse, whatever warnings follow it.
struct FirstError {
  std::string message;
  bool seen = false;
};

// libxml2 calls this during the parse with the parser context as data; the FirstError is reached
// through the context's _private field, which parse sets beforehand. Warnings are passed over, and
// later errors do not replace the first.
void record_first_error(void* data, xmlErrorPtr error) {
  auto* context = static_cast<xmlParserCtxtPtr>(data);
  auto* first = context != nullptr ? static_cast<FirstError*>(context->_private) : nullptr;
  if (first == nullptr || error == nullptr || error->level < XML_ERR_ERROR || first->seen) return;
  first->seen = true;
  first->message = error->message != nullptr ? as_text(BAD_CAST error->message) : "not XML";
}

// Goes on below a match as well, and adds an element before those inside it: for a "b" nested in
// another "b", the outer comes first and then the inner.
void collect(const Node& node, std::string_view name, bool any_prefix, std::vector<const Node*>& out) {
  for (const Node& c : node.children) {
    if (!c.is_element()) continue;
    if (any_prefix ? c.local_name() == name : c.name == name) out.push_back(&c);
    collect(c, name, any_prefix, out);
  }
}

void write(const Node& node, std::string& out) {
  if (node.is_text()) {
    append_escaped(out, node.value, tree_text);
    return;
  }
  out += '<';
  out += node.name;
  for (const auto& [name, value] : node.attributes) {
    out += ' ';
    out += name;
    out += "=\"";
    append_escaped(out, value, tree_attribute);
    out += '"';
  }
  // Only a node with no children at all gets the short form; one with an empty text child is
  // written with a start and an end tag.
  if (node.children.empty()) {
    out += "/>";
    return;
  }
  out += '>';
  for (const Node& c : node.children) write(c, out);
  out += "</";
  out += node.name;
  out += '>';
}

}  // namespace

std::string Node::prefix() const {
  const auto colon = name.find(':');
  return colon == std::string::npos ? std::string() : name.substr(0, colon);
}

std::string Node::local_name() const {
  const auto colon = name.find(':');
  return colon == std::string::npos ? name : name.substr(colon + 1);
}

std::optional<std::string> Node::attribute(std::string_view qualified_name) const {
  for (const auto& [name, value] : attributes) {
    if (name == qualified_name) return value;
  }
  return std::nullopt;
}

// For an element holding "x", a child with "y" and then "z", this gives "xyz", where own_text
// gives "xz".
std::string Node::text() const {
  if (is_text()) return value;
  std::string out;
  for (const Node& c : children) out += c.text();
  return out;
}

std::string Node::own_text() const {
  if (is_text()) return value;
  std::string out;
  for (const Node& c : children) {
    if (c.is_text()) out += c.value;
  }
  return out;
}

// Takes the first matching child at each step and never goes back: if the first "Party" lacks the
// next name, the result is null even when a second one has it. An empty path gives this node
// itself, and a doubled or leading slash asks for a child with an empty name.
const Node* Node::at(std::string_view path) const {
  const Node* node = this;
  while (node != nullptr && !path.empty()) {
    const auto slash = path.find('/');
    node = node->child(path.substr(0, slash));
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return node;
}

std::vector<const Node*> Node::children_named(std::string_view name) const {
  std::vector<const Node*> out;
  for (const Node& c : children) {
    if (c.is_element() && c.name == name) out.push_back(&c);
  }
  return out;
}

const Node* Node::child(std::string_view name) const {
  for (const Node& c : children) {
    if (c.is_element() && c.name == name) return &c;
  }
  return nullptr;
}

const Node* Node::first_element() const {
  for (const Node& c : children) {
    if (c.is_element()) return &c;
  }
  return nullptr;
}

std::vector<const Node*> Node::descendants(std::string_view name, bool any_prefix) const {
  std::vector<const Node*> out;
  collect(*this, name, any_prefix, out);
  return out;
}

// Last by where the elements begin, so the result may lie inside another match.
const Node* Node::last_descendant(std::string_view name, bool any_prefix) const {
  const auto all = descendants(name, any_prefix);
  return all.empty() ? nullptr : all.back();
}

Parsed parse(std::string_view document) {
  Parsed parsed;
  if (document.empty()) {
    parsed.error = "empty document";
    return parsed;
  }
  // No network, no entity substitution, no DTD loading: an external entity stays an unresolved
  // reference and never reaches a file or a host.
  const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
  std::unique_ptr<xmlParserCtxt, decltype(&xmlFreeParserCtxt)> context(xmlNewParserCtxt(), xmlFreeParserCtxt);
  if (!context) {
    parsed.error = "no XML parser";
    return parsed;
  }
  // The document is judged by every error, not by the parser's last message: a warning after a
  // namespace error must not let the document through.
  FirstError first;
  // Both fields must be set before the read below, since errors are reported while it runs.
  context->_private = &first;
  context->sax->serror = record_first_error;
  std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(
      xmlCtxtReadMemory(context.get(), document.data(), static_cast<int>(document.size()), nullptr, nullptr, options),
      xmlFreeDoc);
  // A breach of the namespace rules, such as an undeclared prefix, can still leave a document
  // behind, so a non-null doc alone does not prove success.
  if (!doc || first.seen || !context->wellFormed || !context->nsWellFormed) {
    parsed.error = first.message.empty() ? "not XML" : first.message;
    // libxml2 ends its messages with a line break, which would otherwise be carried into the
    // caller's text.
    while (!parsed.error.empty() && (parsed.error.back() == '\n' || parsed.error.back() == ' ')) {
      parsed.error.pop_back();
    }
    return parsed;
  }
  const xmlNode* root = xmlDocGetRootElement(doc.get());
  if (root == nullptr) {
    parsed.error = "no document element";
    return parsed;
  }
  // Copied now, because doc and its nodes are freed when this function returns.
  parsed.root = element_of(root);
  return parsed;
}

std::string escape(std::string_view text) {
  std::string out;
  // A lower bound only: each character that becomes a reference makes the result longer than the
  // input.
  out.reserve(text.size());
  append_escaped(out, text, markup);
  return out;
}

std::string to_xml(const Node& node) {
  std::string out;
  write(node, out);
  return out;
}

}  // namespace dilna::io::xml
