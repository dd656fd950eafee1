// Documents built in memory and written as text by a writer of our own: every name, text and
// attribute value lies in one buffer, and the elements in one array, so that building an
// e-invoice of a thousand elements costs a few allocations, not thousands.
#include <limits>
#include <vector>

#include "base/codepage.h"
#include "base/error.h"
#include "base/text.h"
#include "io/xml.h"

namespace dilna::io::xml {

namespace {

constexpr std::uint32_t none = std::numeric_limits<std::uint32_t>::max();

// Indentation stops growing at this depth, as it always has in the files we write.
constexpr int deepest_indent = 30;

// A stretch of the document's character buffer.
struct Span {
  std::uint32_t at = 0;
  std::uint32_t size = 0;
};

enum class Kind : std::uint8_t { element, text, cdata };

struct Item {
  Kind kind = Kind::element;
  bool holds_text = false;  // an element with a text or CDATA child is written as it stands
  Span name;                // the element's name, or the text
  std::uint32_t first_attribute = none;
  std::uint32_t first_child = none;
  std::uint32_t last_child = none;
  std::uint32_t next = none;
};

struct Attribute {
  Span name;
  Span value;
  std::uint32_t next = none;
};

// Names and texts end at a NUL byte: the files have always been written so.
std::string_view until_nul(std::string_view text) { return text.substr(0, text.find('\0')); }

// Appends `text` with the characters that `reference_of` names replaced by their references; a
// lambda, so that the test of each character is inlined.
template <class ReferenceOf>
void append_escaped(std::string& out, std::string_view text, ReferenceOf reference_of) {
  std::size_t plain = 0;  // start of the run copied as it stands
  for (std::size_t at = 0; at < text.size(); ++at) {
    const std::string_view reference = reference_of(text[at]);
    if (reference.empty()) continue;
    out.append(text, plain, at - plain);
    out += reference;
    plain = at + 1;
  }
  out.append(text, plain);
}

// Content keeps quotes as they are; a CR goes out as a reference, or a reader would make it LF.
std::string_view content_reference(char c) {
  switch (c) {
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    case '&':
      return "&amp;";
    case '\r':
      return "&#13;";
    default:
      return {};
  }
}

// A reader turns a raw tab, LF or CR in an attribute into a blank, so those go out as references.
std::string_view attribute_reference(char c) {
  switch (c) {
    case '\n':
      return "&#10;";
    case '\r':
      return "&#13;";
    case '\t':
      return "&#9;";
    case '"':
      return "&quot;";
    default:
      return content_reference(c);
  }
}

}  // namespace

struct Document::Impl {
  std::string chars;
  std::vector<Item> items;
  std::vector<Attribute> attributes;

  // XML allows no control character but tab, LF and CR, not even as a reference: any other
  // one in a name or text (a stray byte of a customer's name) would make a file that no reader
  // takes, so it is written as "?", as a character that an encoding lacks is elsewhere.
  Span keep(std::string_view text) {
    const std::string_view kept = until_nul(text);
    const Span span{static_cast<std::uint32_t>(chars.size()), static_cast<std::uint32_t>(kept.size())};
    for (const char c : kept)
      chars += static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r' ? '?' : c;
    return span;
  }
  std::string_view view(Span span) const { return std::string_view(chars).substr(span.at, span.size); }

  std::uint32_t add_child(std::uint32_t parent, Kind kind, std::string_view name_or_text) {
    const auto index = static_cast<std::uint32_t>(items.size());
    items.push_back(Item{.kind = kind, .name = keep(name_or_text)});
    Item& owner = items[parent];
    if (kind != Kind::element) owner.holds_text = true;
    if (owner.last_child == none)
      owner.first_child = index;
    else
      items[owner.last_child].next = index;
    owner.last_child = index;
    return index;
  }

  void set_attribute(std::uint32_t element, std::string_view name, std::string_view value) {
    const std::string_view wanted = until_nul(name);
    std::uint32_t* link = &items[element].first_attribute;
    for (; *link != none; link = &attributes[*link].next) {
      Attribute& attribute = attributes[*link];
      if (view(attribute.name) == wanted) {
        attribute.value = keep(value);
        return;
      }
    }
    *link = static_cast<std::uint32_t>(attributes.size());
    attributes.push_back(Attribute{.name = keep(wanted), .value = keep(value)});
  }

  void write_indent(std::string& out, int level) const {
    out.append(2 * static_cast<std::size_t>(std::min(level, deepest_indent)), ' ');
  }

  void write_element(std::string& out, std::uint32_t index, int level, bool indented) const {
    const Item& element = items[index];
    out += '<';
    out += view(element.name);
    for (std::uint32_t a = element.first_attribute; a != none; a = attributes[a].next) {
      out += ' ';
      out += view(attributes[a].name);
      out += "=\"";
      append_escaped(out, view(attributes[a].value), [](char c) { return attribute_reference(c); });
      out += '"';
    }
    if (element.first_child == none) {
      out += "/>";
      return;
    }
    out += '>';
    const bool children_indented = indented && !element.holds_text;
    if (children_indented) out += '\n';
    for (std::uint32_t c = element.first_child; c != none; c = items[c].next)
      write_child(out, c, level + 1, children_indented);
    if (children_indented) write_indent(out, level);
    out += "</";
    out += view(element.name);
    out += '>';
  }

  void write_child(std::string& out, std::uint32_t index, int level, bool indented) const {
    const Item& child = items[index];
    switch (child.kind) {
      case Kind::element:
        if (indented) write_indent(out, level);
        write_element(out, index, level, indented);
        break;
      case Kind::text:
        append_escaped(out, view(child.name), [](char c) { return content_reference(c); });
        break;
      case Kind::cdata:
        write_cdata(out, view(child.name));
        break;
    }
    if (indented) out += '\n';
  }

  // A "]]>" inside the text splits it into two sections, between "]]" and ">".
  static void write_cdata(std::string& out, std::string_view text) {
    if (text.empty()) {
      out += "<![CDATA[]]>";
      return;
    }
    std::size_t start = 0;
    for (std::size_t end = text.find("]]>"); end != std::string_view::npos; end = text.find("]]>", start)) {
      out += "<![CDATA[";
      out.append(text, start, end + 2 - start);
      out += "]]>";
      start = end + 2;
    }
    if (start < text.size()) {
      out += "<![CDATA[";
      out.append(text, start);
      out += "]]>";
    }
  }
};

Element Element::add(std::string_view name) {
  return Element(document_, document_->add_child(item_, Kind::element, name));
}

Element Element::add(std::string_view name, std::string_view text) {
  Element child = add(name);
  if (!text.empty()) child.add_text(text);
  return child;
}

void Element::set_attribute(std::string_view name, std::string_view value) {
  document_->set_attribute(item_, name, value);
}

void Element::add_text(std::string_view text) { document_->add_child(item_, Kind::text, text); }

void Element::add_cdata(std::string_view text) { document_->add_child(item_, Kind::cdata, text); }

Document::Document(std::string_view root_name) : impl_(std::make_unique<Impl>()) {
  impl_->items.push_back(Item{.name = impl_->keep(root_name)});
}

Document::~Document() = default;

Element Document::root() { return Element(impl_.get(), 0); }

std::string Document::bytes(std::string_view encoding) const {
  const bool utf8 = text::equal_ignoring_case(encoding, "UTF-8");
  if (!utf8 && !text::equal_ignoring_case(encoding, "windows-1250"))
    fail(error_number::general, "XML document could not be written in " + std::string(encoding));
  std::string out;
  out.reserve(impl_->chars.size() + 16 * impl_->items.size() + 64);
  out += "<?xml version=\"1.0\" encoding=\"";
  out += encoding;
  out += "\"?>\n";
  impl_->write_element(out, 0, 0, true);
  out += '\n';
  return utf8 ? out : codepage::to_cp1250_xml(out);
}

}  // namespace dilna::io::xml
