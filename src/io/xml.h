#pragma once
// XML documents as plain trees. Parsing never touches the network and never resolves an
// external entity; text nodes that hold only white space are dropped, so that indentation
// never reads as content. Names are kept as written in the document, prefix included: the
// partners' services are matched by the prefixes they write, not by namespace URIs.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dilna::io::xml {

struct Node {
  enum class Kind { element, text };
  Kind kind = Kind::element;
  std::string name;   // qualified name as written ("soap:Body"); empty for text
  std::string value;  // the text of a text node (UTF-8)
  std::vector<std::pair<std::string, std::string>> attributes;  // qualified name, value
  std::vector<Node> children;

  bool is_element() const { return kind == Kind::element; }
  bool is_text() const { return kind == Kind::text; }
  std::string prefix() const;      // before the first colon; empty when none
  std::string local_name() const;  // after the first colon; the whole name when none

  // The value of an attribute by its qualified name; nothing when it is missing.
  std::optional<std::string> attribute(std::string_view qualified_name) const;
  // All text below this node, joined in document order.
  std::string text() const;
  // Child elements (and the first of them) whose qualified name is exactly `name`.
  std::vector<const Node*> children_named(std::string_view name) const;
  const Node* child(std::string_view name) const;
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

}  // namespace dilna::io::xml
