#pragma once
// XML documents built and read through libxml2, whose headers stay in xml_document.cpp. Reading never
// touches the network, loads no DTD and expands no external entity.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dilna::xml {

class Document;

// An element of a document being built; a handle that is valid while its document lives.
class Node {
 public:
  // A new last child element, empty or with a text. Texts are escaped when saved.
  Node add(std::string_view name);
  Node add(std::string_view name, std::string_view text);
  void set_attribute(std::string_view name, std::string_view value);
  void add_text(std::string_view text);
  void add_cdata(std::string_view text);

 private:
  friend class Document;
  explicit Node(void* node) : node_(node) {}
  void* node_;
};

class Document {
 public:
  explicit Document(std::string_view root_name);
  ~Document();
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  Node root();
  // The whole document with its declaration, indented, in `encoding` ("UTF-8" or
  // "windows-1250"; characters that a code page lacks become character references). No
  // byte-order mark.
  std::string bytes(std::string_view encoding) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// A parsed element, for reading a document back.
struct Element {
  std::string name;  // with its prefix, as written ("ino:Ordernumber")
  std::map<std::string, std::string> attributes;
  std::string text;  // the element's own text and CDATA, joined, in UTF-8
  std::vector<Element> children;

  // The first child of that name, or nothing.
  const Element* child(std::string_view child_name) const;
  // The first element along a path of child names ("Party/PartyName/Name").
  const Element* at(std::string_view path) const;
  std::vector<const Element*> all(std::string_view child_name) const;
};

// Parses a document; a malformed one raises Error (error_number::general).
Element parse(std::string_view bytes);

}  // namespace dilna::xml
