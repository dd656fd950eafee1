// The frame that every document and history XML shares: text forms, optional elements, host
// nodes, the progress window, the file name and saving in windows-1250.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "accounting/exports/isdoc/export_inputs.h"
#include "base/value.h"
#include "io/xml.h"

namespace dilna {
struct Context;
}

namespace dilna::document_xml {

// How a value becomes element text. Numbers carry a decimal comma, dates read dd.mm.yyyy.
enum class Form { text, integer, number, date, logical };
// When an element is written.
enum class Written {
  always,
  not_empty,      // left out when empty: blank text, zero, the empty date, false
  when_in_table,  // not empty, and only when the table has the field
};

Text form_text(Form form, const Value& value, int decimals = 0);
bool is_empty(const Value& value);
// Adds the element when its rule asks for it.
void add_element(io::xml::Element parent, std::string_view name, Form form, const Value& value, int decimals,
                 bool written);

// `export_xml_head_other_add_element`: copies one host node, with its subtree, as the last
// child of `parent`. A node without a name is skipped with its children; a value that is not a
// text gives an element without text; its children follow its own text; only attributes with
// both a name and a value are copied.
void export_xml_head_other_add_element(io::xml::Element parent, const HostNode& node);
// Copies the host's nodes, in order, as last children of `parent`.
void copy_host_nodes(io::xml::Element parent, const HostNodes& nodes);

// The progress window `frmefaktury` of the invoice exports, made when it is shown and hidden
// again at the end of the export; each pause is a second.
class XmlWindow {
 public:
  XmlWindow(Context& context, std::optional<frmefaktury>& window, bool shown, std::string_view title);
  ~XmlWindow();
  XmlWindow(const XmlWindow&) = delete;
  XmlWindow& operator=(const XmlWindow&) = delete;
  void show(std::string_view label2, std::string_view label3, bool pause);

 private:
  Context& context_;
  std::optional<frmefaktury>& window_;
};

// The file of a document: the folder, works id, "_", company registration number, "_",
// document number and ".xml"; "<", ">", "?", "!" and "*" are removed from the name, and "/",
// "\" and control characters become "_" so that the file stays in its folder.
Text document_file(const Context& context, const Text& folder, std::string_view number);

// Saves the document in windows-1250 over any older file, whole or not at all; a document that
// cannot be written raises Error and leaves any older file as it was.
void save(const Context& context, const io::xml::Document& document, const Text& path);

// The folder of a suite path, made when missing; false for an empty folder.
bool make_folder(const Context& context, const Text& folder);
// A folder setting that names none: empty, or the lone separator of an empty settings line.
// Such a folder gets no file, as a separator alone would name the root.
bool names_no_folder(const Text& folder);

// Under the pairing exception of the configured works id, a row whose trimmed pairing symbol
// begins with its own trimmed job order (every symbol does with an empty one) carries neither
// pairing element.
bool pairing_hidden(const Context& context, const Text& exception_works_id, const Text& parov_sym, const Text& zakazka);
// Rule P1 of the history: the customer's name and address carry their text only when the object
// allows it or the site settings hold the word HISTORYFULLADDRESS.
bool full_address_allowed(const Context& context, bool gdpr_povolit);

}  // namespace dilna::document_xml
