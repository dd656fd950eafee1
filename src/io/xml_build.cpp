// Documents built in memory and written as text by a writer of our own: every name, text and
// attribute value lies in one buffer, and the elements in one array, so that building an
// e-invoice of a thousand elements costs a few allocations, not thousands.
#include <libxml/tree.h>
#include <libxml/uri.h>

#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/codepage.h"
#include "base/error.h"
#include "base/text.h"
#include "io/xml.h"
#include "io/xml_escaping.h"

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

// `raw_cdata` holds bytes that go into the file as they stand, whatever its encoding.
enum class Kind : std::uint8_t { element, text, cdata, raw_cdata };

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

// The length of the character at the start of `text` that XML forbids, 0 when it is allowed.
std::size_t forbidden_length(std::string_view text) {
  const auto c = static_cast<unsigned char>(text.front());
  if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return 1;
  if (c == 0xEF && text.size() >= 3 && text[1] == '\xBF' && (text[2] == '\xBE' || text[2] == '\xBF'))
    return 3;  // U+FFFE or U+FFFF
  return 0;
}

// XML allows no control character but tab, LF and CR, and neither U+FFFE nor U+FFFF, not even
// as a reference: any other one in a name or text (a stray byte of a customer's name) would make
// a file that no reader takes, so it is written as "?", as a character that an encoding lacks is
// elsewhere. A byte that is not UTF-8 becomes "?" too.
void append_xml_characters(std::string& out, std::string_view text) {
  // Printable ASCII, as nearly every text is, is copied whole.
  std::size_t printable = 0;
  while (printable < text.size() && static_cast<unsigned char>(text[printable]) - 0x20U < 0x60U) ++printable;
  if (printable == text.size()) {
    out.append(text);
    return;
  }
  const bool valid_utf8 = text::valid_utf8(text);
  const std::string repaired = valid_utf8 ? std::string() : text::repaired_utf8(text);
  std::string_view rest = valid_utf8 ? text : std::string_view(repaired);
  // Allowed characters are copied in runs, each forbidden one becomes a "?".
  std::size_t run = 0;
  while (run < rest.size()) {
    const std::size_t forbidden = forbidden_length(rest.substr(run));
    if (forbidden == 0) {
      ++run;
      continue;
    }
    out.append(rest.substr(0, run));
    out += '?';
    rest.remove_prefix(run + forbidden);
    run = 0;
  }
  out.append(rest);
}

// A name that a namespace-aware reader takes: one optional prefix and a local name.
bool is_xml_name(std::string_view name) {
  const std::string terminated(name);
  return !terminated.empty() && xmlValidateQName(reinterpret_cast<const xmlChar*>(terminated.c_str()), 0) == 0;
}

constexpr std::string_view xml_namespace = "http://www.w3.org/XML/1998/namespace";
constexpr std::string_view xmlns_namespace = "http://www.w3.org/2000/xmlns/";

// An attribute "xmlns" declares the default namespace, "xmlns:p" the prefix p.
bool is_declaration(std::string_view name) { return name == "xmlns" || name.starts_with("xmlns:"); }

// The reader checks a namespace by its URI parser, and sees an ampersand there as the reference
// "&#38;" (it keeps it so in a declaration), so the check is made on the same text.
bool reader_takes_uri(std::string_view uri) {
  std::string seen;
  for (const char c : uri) seen += c == '&' ? std::string_view("&#38;") : std::string_view(&c, 1);
  xmlURIPtr parsed = xmlParseURI(seen.c_str());
  if (parsed == nullptr) return false;
  xmlFreeURI(parsed);
  return true;
}

// Why a namespace-aware reader refuses the declaration of `prefix` (empty for the default
// namespace) as `uri`, or nothing when it takes it. The two reserved namespaces belong to their
// own prefixes only, and a prefix cannot be undeclared.
std::string_view declaration_fault(std::string_view prefix, std::string_view uri) {
  if (prefix == "xml") return uri == xml_namespace ? std::string_view() : "binds \"xml\" to another namespace";
  if (uri == xml_namespace) return "binds the namespace of \"xml\" to another prefix";
  if (prefix == "xmlns" || uri == xmlns_namespace) return "redeclares the reserved \"xmlns\"";
  if (uri.empty()) return prefix.empty() ? std::string_view() : "declares no namespace";
  if (!reader_takes_uri(uri)) return "declares a namespace that is no URI";
  return {};
}

bool all_ascii(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// A text as windows-1250 can hold it, still in UTF-8: what the code page lacks becomes "?".
std::string within_cp1250(std::string_view text) {
  return all_ascii(text) ? std::string(text) : codepage::from_cp1250(codepage::to_cp1250(text));
}

}  // namespace

struct Document::Impl {
  // A prefix in scope and the namespace it stands for.
  struct Declared {
    std::string_view prefix;
    std::string_view uri;
  };

  // Looks names up by a view, without making a string of each.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };

  std::string chars;
  std::vector<Item> items;
  std::vector<Attribute> attributes;
  std::unordered_map<std::string, Span, NameHash, std::equal_to<>> names;  // each name kept, where it is
  // The names kept last, by where the caller's text of each lay: a name given again from the
  // same place (the caller's literal) is found by comparing its bytes, without hashing it.
  struct Recent {
    const char* data = nullptr;
    Span span;
  };
  std::array<Recent, 64> recent_names{};

  // A name or text kept in the buffer; a NUL byte ends it.
  Span keep(std::string_view text) {
    const std::string_view kept = until_nul(text);
    const auto at = static_cast<std::uint32_t>(chars.size());
    append_xml_characters(chars, kept);
    return Span{at, static_cast<std::uint32_t>(chars.size() - at)};
  }
  // A name is checked and kept once per document, however often it is used: an e-invoice
  // repeats a few dozen names a thousand times.
  Span keep_name(std::string_view name) {
    const std::string_view kept = until_nul(name);
    Recent& recent = recent_names[(reinterpret_cast<std::uintptr_t>(kept.data()) >> 3) % recent_names.size()];
    if (!kept.empty() && recent.data == kept.data() && recent.span.size == kept.size() && view(recent.span) == kept)
      return recent.span;
    const Span span = find_or_keep_name(kept);
    recent = Recent{kept.data(), span};
    return span;
  }
  Span find_or_keep_name(std::string_view kept) {
    if (const auto known = names.find(kept); known != names.end()) return known->second;
    // A byte that is not UTF-8 would be written as "?", which no name may hold.
    if (!text::valid_utf8(kept) || !is_xml_name(kept))
      fail(error_number::general, "\"" + text::repaired_utf8(kept) + "\" is not an XML name");
    // An XML name holds no character that XML forbids, so it is kept as it stands.
    const Span span = keep_bytes(kept);
    names.emplace(kept, span);
    return span;
  }
  Span keep_bytes(std::string_view bytes) {
    const auto at = static_cast<std::uint32_t>(chars.size());
    chars += bytes;
    return Span{at, static_cast<std::uint32_t>(bytes.size())};
  }
  std::string_view view(Span span) const { return std::string_view(chars).substr(span.at, span.size); }

  Span keep_as(Kind kind, std::string_view name_or_text) {
    switch (kind) {
      case Kind::element:
        return keep_name(name_or_text);
      case Kind::raw_cdata:
        return keep_bytes(name_or_text);
      case Kind::text:
      case Kind::cdata:
        break;
    }
    return keep(name_or_text);
  }

  std::uint32_t add_child(std::uint32_t parent, Kind kind, std::string_view name_or_text) {
    const auto index = static_cast<std::uint32_t>(items.size());
    items.push_back(Item{.kind = kind, .name = keep_as(kind, name_or_text)});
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
        attribute.value = keep_value(wanted, value);
        return;
      }
    }
    const Span kept_name = keep_name(wanted);
    const Span kept_value = keep_value(wanted, value);
    *link = static_cast<std::uint32_t>(attributes.size());
    attributes.push_back(Attribute{.name = kept_name, .value = kept_value});
  }

  // An attribute's value as it will be written. A namespace declaration that the reader would
  // refuse is refused here, as a name that is no XML name is.
  Span keep_value(std::string_view name, std::string_view value) {
    const Span kept = keep(value);
    if (!is_declaration(name)) return kept;
    const std::string_view prefix = name == "xmlns" ? std::string_view() : name.substr(6);
    const std::string_view fault = declaration_fault(prefix, view(kept));
    if (!fault.empty()) fail(error_number::general, "\"" + std::string(name) + "\" " + std::string(fault));
    return kept;
  }

  // A prefixed name needs its prefix declared on its element or above it ("xml" always is), and
  // no two attributes of an element may name one namespace and local name, even through two
  // prefixes: otherwise no namespace-aware reader takes the file. `declared` holds the prefixes
  // in scope with their namespaces, the innermost last.
  void check_prefixes_declared(std::uint32_t element, std::vector<Declared>& declared) const {
    const std::size_t outer = declared.size();
    const Item& item = items[element];
    // Most elements have neither an attribute nor a prefix, and so nothing of their own to check.
    if (item.first_attribute != none || view(item.name).find(':') != std::string_view::npos)
      check_own_names(item, declared);
    for (std::uint32_t c = item.first_child; c != none; c = items[c].next)
      if (items[c].kind == Kind::element) check_prefixes_declared(c, declared);
    declared.resize(outer);
  }

  // Adds the element's own declarations to `declared` and checks its name and attributes.
  void check_own_names(const Item& item, std::vector<Declared>& declared) const {
    constexpr std::string_view declaration = "xmlns:";
    for (std::uint32_t a = item.first_attribute; a != none; a = attributes[a].next) {
      const std::string_view name = view(attributes[a].name);
      if (name.starts_with(declaration))
        declared.push_back(Declared{name.substr(declaration.size()), view(attributes[a].value)});
    }
    const auto namespace_of = [&](std::string_view name, bool attribute) -> std::optional<std::string_view> {
      const std::size_t colon = name.find(':');
      if (colon == std::string_view::npos) return std::nullopt;
      const std::string_view prefix = name.substr(0, colon);
      if (prefix == "xml") return xml_namespace;
      if (attribute && prefix == "xmlns") return std::nullopt;
      const auto found =
          std::find_if(declared.rbegin(), declared.rend(), [&](const Declared& d) { return d.prefix == prefix; });
      if (found == declared.rend())
        fail(error_number::general, "\"" + std::string(name) + "\" has a prefix that nothing declares");
      return found->uri;
    };
    namespace_of(view(item.name), false);
    for (std::uint32_t a = item.first_attribute; a != none; a = attributes[a].next) {
      const std::string_view name = view(attributes[a].name);
      const std::optional<std::string_view> uri = namespace_of(name, true);
      if (!uri) continue;
      const std::string_view local = name.substr(name.find(':') + 1);
      for (std::uint32_t b = item.first_attribute; b != a; b = attributes[b].next) {
        const std::string_view other = view(attributes[b].name);
        if (other.substr(other.find(':') + 1) == local && namespace_of(other, true) == uri)
          fail(error_number::general,
               "\"" + std::string(name) + "\" names the attribute \"" + std::string(other) + "\" again");
      }
    }
  }

  // Windows-1250 can write no character it lacks in a name: a reference is no part of a name.
  void check_names_fit_cp1250() const {
    auto check = [&](Span name) {
      const std::string_view text = view(name);
      if (!all_ascii(text) && within_cp1250(text) != text)
        fail(error_number::general, "\"" + std::string(text) + "\" is not an XML name in windows-1250");
    };
    for (const Item& item : items)
      if (item.kind == Kind::element) check(item.name);
    for (const Attribute& attribute : attributes) check(attribute.name);
  }
};

namespace {

// Writes a built document as UTF-8 text; raw CDATA sections are only marked where they stand,
// and spliced in when the text has its encoding, so that their bytes stay as they are.
class Writer {
 public:
  Writer(const std::string& chars, const std::vector<Item>& items, const std::vector<Attribute>& attributes,
         bool cp1250)
      : chars_(chars), items_(items), attributes_(attributes), cp1250_(cp1250) {}

  std::string write(std::string_view encoding) {
    out_ += "<?xml version=\"1.0\" encoding=\"";
    out_ += encoding;
    out_ += "\"?>\n";
    write_element(0, 0, true);
    out_ += '\n';
    return encoded();
  }

 private:
  struct RawSection {
    std::size_t at;  // its place in the UTF-8 text
    Span bytes;
  };

  void write_indent(int level) { out_.append(2 * static_cast<std::size_t>(std::min(level, deepest_indent)), ' '); }

  void write_element(std::uint32_t index, int level, bool indented) {
    const Item& element = items_[index];
    out_ += '<';
    out_ += view(element.name);
    for (std::uint32_t a = element.first_attribute; a != none; a = attributes_[a].next) {
      const Attribute& attribute = attributes_[a];
      out_ += ' ';
      out_ += view(attribute.name);
      out_ += "=\"";
      append_escaped(out_, view(attribute.value), built_attribute);
      out_ += '"';
    }
    if (element.first_child == none) {
      out_ += "/>";
      return;
    }
    out_ += '>';
    const bool children_indented = indented && !element.holds_text;
    if (children_indented) out_ += '\n';
    for (std::uint32_t c = element.first_child; c != none; c = items_[c].next)
      write_child(c, level + 1, children_indented);
    if (children_indented) write_indent(level);
    out_ += "</";
    out_ += view(element.name);
    out_ += '>';
  }

  void write_child(std::uint32_t index, int level, bool indented) {
    const Item& child = items_[index];
    switch (child.kind) {
      case Kind::element:
        if (indented) write_indent(level);
        write_element(index, level, indented);
        break;
      case Kind::text:
        append_escaped(out_, view(child.name), built_content);
        break;
      case Kind::cdata:
        // A CDATA section holds no character reference, so what the code page lacks is "?".
        write_cdata(out_, cp1250_ ? within_cp1250(view(child.name)) : view(child.name));
        break;
      case Kind::raw_cdata:
        raw_.push_back(RawSection{out_.size(), child.name});
        break;
    }
    if (indented) out_ += '\n';
  }

  // A "]]>" inside the text splits it into two sections, between "]]" and ">". A CR, which a
  // reader turns into a line feed inside a section, stands between two sections as a reference.
  // So does, in the raw bytes of a windows-1250 file, each of the five bytes that code page leaves
  // undefined (an embedded UTF-8 text holds them: "Ř" is C5 98): a strict reader refuses the file
  // over such a byte, and the reference names the character that the host's code page reads for it,
  // so that a reader turning the text back into windows-1250 bytes gets the embedded bytes back.
  static void write_cdata(std::string& out, std::string_view text, bool undefined_as_references = false) {
    if (text.empty()) {
      out += "<![CDATA[]]>";
      return;
    }
    const auto as_reference = [undefined_as_references](char c) {
      const auto byte = static_cast<unsigned char>(c);
      return byte == '\r' || (undefined_as_references && codepage::undefined_in_cp1250(byte));
    };
    while (!text.empty()) {
      if (as_reference(text.front())) {
        out += "&#" + std::to_string(static_cast<unsigned char>(text.front())) + ";";
        text.remove_prefix(1);
        continue;
      }
      std::size_t end = static_cast<std::size_t>(std::find_if(text.begin(), text.end(), as_reference) - text.begin());
      const std::size_t split = text.substr(0, end).find("]]>");
      if (split != std::string_view::npos) end = split + 2;
      out += "<![CDATA[";
      out.append(text.substr(0, end));
      out += "]]>";
      text.remove_prefix(end);
    }
  }

  std::string encode(std::string_view utf8) const {
    return cp1250_ ? codepage::to_cp1250_xml(utf8) : std::string(utf8);
  }

  std::string encoded() {
    if (raw_.empty()) return cp1250_ ? encode(out_) : std::move(out_);
    std::string bytes;
    std::size_t from = 0;
    for (const RawSection& raw : raw_) {
      bytes += encode(std::string_view(out_).substr(from, raw.at - from));
      write_cdata(bytes, view(raw.bytes), cp1250_);
      from = raw.at;
    }
    bytes += encode(std::string_view(out_).substr(from));
    return bytes;
  }

  std::string_view view(Span span) const { return std::string_view(chars_).substr(span.at, span.size); }

  const std::string& chars_;
  const std::vector<Item>& items_;
  const std::vector<Attribute>& attributes_;
  const bool cp1250_;
  std::string out_;
  std::vector<RawSection> raw_;
};

}  // namespace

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

void Element::add_cdata_bytes(std::string_view bytes) { document_->add_child(item_, Kind::raw_cdata, bytes); }

Document::Document(std::string_view root_name) : impl_(std::make_unique<Impl>()) {
  impl_->items.push_back(Item{.name = impl_->keep_name(root_name)});
}

Document::~Document() = default;

Element Document::root() { return Element(impl_.get(), 0); }

std::string Document::bytes(std::string_view encoding) const {
  const bool utf8 = text::equal_ignoring_case(encoding, "UTF-8");
  if (!utf8 && !text::equal_ignoring_case(encoding, "windows-1250"))
    fail(error_number::general, "XML document could not be written in " + std::string(encoding));
  std::vector<Impl::Declared> declared;
  impl_->check_prefixes_declared(0, declared);
  if (!utf8) impl_->check_names_fit_cp1250();
  return Writer(impl_->chars, impl_->items, impl_->attributes, !utf8).write(encoding);
}

}  // namespace dilna::io::xml
