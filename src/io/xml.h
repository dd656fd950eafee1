#pragma once
// The one XML layer. It reads a document into a plain tree (`Node`) on libxml2, whose headers stay
// in the sources; writes such a tree back as compact text (`to_xml`); and builds new documents
// that are saved indented with a declaration (`Document`, `Element`), by a writer of its own.
//
// Reading never touches the network, loads no DTD and expands no external entity. Names are kept as
// written, prefix included: the partners' services are matched by the prefixes they write, not by
// namespace URIs. A text of white space only is indentation, and dropped, where it stands beside
// child elements; as an element's whole content (a single blank) it is kept.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dilna::io::xml {

// A parsed element or text.
struct Node {
  enum class Kind { element, text };
  Kind kind = Kind::element;
  std::string name;   // qualified name as written ("soap:Body"); empty for text
  std::string value;  // the text of a text node (UTF-8); adjacent text and CDATA read as one
  std::vector<std::pair<std::string, std::string>> attributes;  // qualified name, value; xmlns ones too
  std::vector<Node> children;

  bool is_element() const { return kind == Kind::element; }
  bool is_text() const { return kind == Kind::text; }
  std::string prefix() const;      // before the first colon; empty when none
  std::string local_name() const;  // after the first colon; the whole name when none

  // The value of an attribute by its qualified name; nothing when it is missing.
  std::optional<std::string> attribute(std::string_view qualified_name) const;
  // All text below this node, joined in document order.
  std::string text() const;
  // Only the texts that are this element's own children, without those of its child elements.
  std::string own_text() const;
  // Child elements (and the first of them) whose qualified name is exactly `name`.
  std::vector<const Node*> children_named(std::string_view name) const;
  const Node* child(std::string_view name) const;
  // The first element along a path of child names ("Party/PartyName/Name"), or null.
  const Node* at(std::string_view path) const;
  const Node* first_element() const;  // the first child element, or null
  // Elements below this node (not the node itself), in document order, whose qualified name
  // is exactly `name`; or, with `any_prefix`, whose local name is `name` under any prefix.
  std::vector<const Node*> descendants(std::string_view name, bool any_prefix = false) const;
  const Node* last_descendant(std::string_view name, bool any_prefix = false) const;
};

struct Parsed {
  std::optional<Node> root;  // the document element; nothing when the text is not well-formed
  std::string error;         // the parser's reason when it is not
};

// Parses a document from its bytes; the encoding comes from its declaration (UTF-8 without one).
Parsed parse(std::string_view document);

// Text made safe for element content and attribute values: & < > " ' become references.
std::string escape(std::string_view text);
// The node written out as XML text, without a declaration; no indentation is added.
std::string to_xml(const Node& node);

// A document being built, from its root element down.
class Element;
class Document {
 public:
  // Raises Error when the root's name is not an XML name.
  explicit Document(std::string_view root_name);
  ~Document();
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  Element root();
  // The whole document with its declaration, in `encoding` ("UTF-8" or "windows-1250";
  // characters that a code page lacks become character references, and "?" inside CDATA). No
  // byte-order mark. Each element stands on its own line, indented by two blanks a level (at most
  // 30 levels), except inside an element that holds text or CDATA, whose content is written as it
  // stands. An empty element is written "<name/>". Raises Error when a name cannot be written in
  // the encoding, a prefix is not declared, or two attributes of an element name one namespace
  // and local name, so that no file that a reader refuses is made.
  std::string bytes(std::string_view encoding) const;

 private:
  friend class Element;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// An element of a document being built; a handle that is valid while its document lives.
//
// Names and texts end at a NUL byte. A name that is not an XML name (with at most one prefix)
// raises Error at once. A text keeps what XML can hold: a byte that is not UTF-8, a control
// character other than tab, LF and CR, and U+FFFE and U+FFFF are written as "?".
class Element {
 public:
  // A new last child element, empty or with a text. Texts are escaped when saved.
  Element add(std::string_view name);
  Element add(std::string_view name, std::string_view text);
  // Sets the attribute, in place when the element has it already. A namespace declaration
  // ("xmlns", "xmlns:p") that a namespace-aware reader refuses raises Error at once, as a name
  // that is not an XML name does: an empty namespace for a prefix, the reserved "xml" and
  // "xmlns" bound otherwise than to their own, or a value that is no URI reference.
  void set_attribute(std::string_view name, std::string_view value);
  void add_text(std::string_view text);
  void add_cdata(std::string_view text);
  // A CDATA section of bytes that go into the file as they stand, in any encoding of the file:
  // an embedded document keeps its own. A "]]>" in them splits the section.
  void add_cdata_bytes(std::string_view bytes);

 private:
  friend class Document;
  Element(Document::Impl* document, std::uint32_t item) : document_(document), item_(item) {}
  Document::Impl* document_;
  std::uint32_t item_;
};

}  // namespace dilna::io::xml
