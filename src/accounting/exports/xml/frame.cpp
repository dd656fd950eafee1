/*
 * Turns stored values into element text, copies host nodes into a document, shows progress, and
 * names and saves the finished file. form_text and is_empty read numbers and dates through the
 * same two helpers, so both agree on what a value of another type counts as. Paths stay suite
 * paths until make_folder and save resolve them for the disk.
 */
#include "accounting/exports/xml/frame.h"

#include <chrono>

#include "accounting/exports/isdoc/forms.h"
#include "accounting/foundation/folders.h"
#include "base/error.h"
#include "base/text.h"
#include "host/context.h"
#include "io/files.h"
#include "io/paths.h"

namespace dilna::document_xml {

namespace {

// Anything but a Decimal or an Int, null included, counts as zero, so a number element that must
// be written shows a zero rather than staying blank.
Decimal as_decimal(const Value& v) {
  if (const Decimal* d = v.get_if<Decimal>()) return *d;
  if (const Int* i = v.get_if<Int>()) return Decimal(static_cast<long long>(*i));
  return Decimal(0);
}

Date as_date(const Value& v) {
  if (const Date* d = v.get_if<Date>()) return *d;
  if (const DateTime* t = v.get_if<DateTime>()) return t->date();
  return Date{};
}

}  // namespace

Text form_text(Form form, const Value& value, int decimals) {
  switch (form) {
    case Form::text:
      return value.is<Text>() ? text::trim(value.get<Text>()) : Text{};
    case Form::integer:
      return as_decimal(value).rounded(0, Rounding::half_away_from_zero).to_string(0);
    case Form::number:
      // Rounds before formatting: 2.345 at two decimals gives "2,35" and -2.345 gives "-2,35".
      return text::replace_all(as_decimal(value).rounded(decimals, Rounding::half_away_from_zero).to_string(decimals),
                               ".", ",");
    case Form::date:
      return as_date(value).dmy();
    case Form::logical:
      return value.is<bool>() && value.get<bool>() ? "T" : "F";
  }
  return {};
}

// Judges the stored value, not its written form: 0.004 is not empty, though two decimals show it
// as "0,00".
bool is_empty(const Value& value) {
  if (const Text* t = value.get_if<Text>()) return text::trim(*t).empty();
  if (value.is<Int>() || value.is<Decimal>()) return as_decimal(value).is_zero();
  if (value.is<Date>() || value.is<DateTime>()) return as_date(value).empty();
  if (const bool* b = value.get_if<bool>()) return !*b;
  return true;
}

void add_element(io::xml::Element parent, std::string_view name, Form form, const Value& value, int decimals,
                 bool written) {
  if (written) parent.add(name, form_text(form, value, decimals));
}

void export_xml_head_other_add_element(io::xml::Element parent, const HostNode& node) {
  if (!node.nodeName) return;
  io::xml::Element element = parent.add(*node.nodeName, node.nodeValue.value_or(Text{}));
  copy_host_nodes(element, node.childNodes);
  if (node.Attributes)
    for (const HostAttribute& a : *node.Attributes)
      if (a.nodeName && a.nodeValue) element.set_attribute(*a.nodeName, *a.nodeValue);
}

void copy_host_nodes(io::xml::Element parent, const HostNodes& nodes) {
  if (!nodes) return;
  for (const HostNode& node : *nodes) export_xml_head_other_add_element(parent, node);
}

XmlWindow::XmlWindow(Context& context, std::optional<frmefaktury>& window, bool shown, std::string_view title)
    : context_(context), window_(window) {
  // Drops a window left by an earlier export, so that an export without one finds nothing to write
  // to in show.
  window_.reset();
  if (shown) window_.emplace(context).visible = true;
  show(title, "... připravuji data", true);
}

XmlWindow::~XmlWindow() {
  if (window_) window_->visible = false;
}

void XmlWindow::show(std::string_view label2, std::string_view label3, bool pause) {
  if (!window_ || !window_->visible) return;
  window_->Label2 = Text(label2);
  window_->Label3 = Text(label3);
  window_->shown_states.emplace_back(window_->Label2, window_->Label3);
  if (pause) context_.clock.sleep(std::chrono::seconds(1));
}

Text document_file(const Context& context, const Text& folder, std::string_view number) {
  Text name = context.goTC.cworksid + "_" + text::trim(context.goTC.oFirma.f_ico) + "_" + text::trim(number) + ".xml";
  Text kept;
  for (char c : name)
    if (Text("<>?!*").find(c) == Text::npos) kept += c;
  // The folder joins after the cleaning, which would otherwise turn its separators into "_".
  return io::with_separator(folder) + isdoc::safe_file_name(kept);
}

bool make_folder(const Context& context, const Text& folder) {
  if (text::trim(folder).empty()) return false;
  io::make_folders(real_suite_path(context, folder));
  return true;
}

bool names_no_folder(const Text& folder) {
  const Text trimmed = text::trim(folder);
  return trimmed.empty() || trimmed == "\\" || trimmed == "/";
}

bool pairing_hidden(const Context& context, const Text& exception_works_id, const Text& parov_sym,
                    const Text& zakazka) {
  // An empty exception id turns the rule off, even where the configured works id is empty too.
  // With job order "Z12", symbol "Z1234" is hidden and "Z9" is not.
  if (exception_works_id.empty() || exception_works_id != context.goTC.cworksid) return false;
  return text::starts_with(text::trim(parov_sym), text::trim(zakazka));
}

bool full_address_allowed(const Context& context, bool gdpr_povolit) {
  // Finds the word anywhere in the setting, in upper or lower case.
  return gdpr_povolit || text::at(text::upper(context.goTC.cHoxa_ini_sit), "HISTORYFULLADDRESS").has_value();
}

void save(const Context& context, const io::xml::Document& document, const Text& path) {
  // The bytes are encoded before write_file starts, so a failure to encode leaves the older file
  // untouched.
  io::write_file(real_suite_path(context, path), document.bytes("windows-1250"));
}

}  // namespace dilna::document_xml
