// The invoice's document XML, versions 2.002 and 1.006, into their folders.
#include "accounting/exports/xml/invoice_xml.h"

#include <fmt/format.h>

#include <algorithm>

#include "accounting/exports/isdoc/export_tables.h"
#include "accounting/exports/isdoc/isdoc_export.h"
#include "accounting/exports/xml/customer_email.h"
#include "accounting/exports/xml/frame.h"
#include "accounting/exports/xml/invoice_layout.h"
#include "accounting/exports/xml/job_order.h"
#include "accounting/foundation/folders.h"
#include "accounting/foundation/result_codes.h"
#include "accounting/foundation/table_session.h"
#include "base/codepage.h"
#include "base/error.h"
#include "base/text.h"
#include "host/context.h"
#include "io/files.h"
#include "io/paths.h"
#include "schema/cash.h"
#include "schema/invoices.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna {

namespace {

using invoice_layout::current_invoice;
using invoice_layout::Sources;
using invoice_layout::Version;

// Appends one line per finished 1.006 export: the date, the time with each part padded to two
// digits (five past nine reads 09:05:00), a tab, a space and the trimmed invoice number.
void log_1006(const Context& context, const Row& header) {
  const std::string log = real_suite_path(context, context.goTC.cfn_dblsystemroot + "102\\files\\exp_xml2.inf");
  if (!io::exists(log)) return;  // the log is never created here
  const DateTime now = context.clock.local_now();
  const Text line = fmt::format("{} {:02}:{:02}:{:02}\t {}", now.date().dmy(), now.hour(), now.minute(), now.second(),
                                text::trim(header[fi_hlav::cis_fak]));
  // The conversion to windows-1250 stands inside the try as well, so an Error from it costs only
  // the log line and not the export that is already saved.
  try {
    io::append_line(log, codepage::to_cp1250(line), "\r\n");
  } catch (const Error&) {  // a log that does not open gets no line
  }
}

// Both versions run through here and differ only where v2002 is tested. The return value is true
// on every path, also when no folder is named; a failure leaves as an Error, which nothing here
// catches.
bool write_invoice_xml(Context& context, InvoiceState& invoice, ExportInputs& exports, const Row& header,
                       Version version) {
  const bool v2002 = version == Version::v2002;
  const Text folder = v2002 ? invoice.in._xml_path : invoice.in._xml_path2;
  // The result names this export's file only: an error on the way leaves it empty, not naming
  // the file of an earlier export.
  if (v2002) invoice.in._xml_file.clear();
  // Without a folder there is no file: a backslash alone would name the root.
  if (document_xml::names_no_folder(folder)) return true;
  document_xml::XmlWindow window(context, exports.xml_window, invoice.in._xml_logo,
                                 v2002 ? "Export faktury [export_xml]" : "Export faktury [export_xml2]");
  io::xml::Document document("Faktura");
  const document_xml::JobOrder job = document_xml::job_order_of(invoice.in);
  const Sources sources{context, exports, job, header, invoice._polozky, version};
  // Only 1.006 looks up the customer's e-mail, by the invoice id; 2.002 hands the layout an empty
  // text.
  const Text email =
      v2002 ? Text{} : document_xml::customer_email(context, invoice.in._xml_mail, header[fi_hlav::id_fak]);
  // The layout fills the document and hands back its last row, which is kept because the e-invoice
  // goes into that row before the document is saved.
  std::optional<io::xml::Element> last_row =
      invoice_layout::build(document, sources, context.data->table(fi_radky::table.name), email);
  // Only 2.002 embeds the e-invoice, before its own file is made.
  if (v2002) invoice_layout::embed_isdoc(context, invoice, exports, last_row, header);
  // Makes the header table current again after the layout and the embedding, if it is open in this
  // session.
  if (Table* headers = context.data->find(fi_hlav::table.name)) context.data->select(headers->alias());
  // The test decides only whether the message appears; make_folder is called in both cases, and
  // before the file path is formed.
  if (!io::exists(real_suite_path(context, folder))) window.show("Vytváří cílový adresář", folder, true);
  document_xml::make_folder(context, folder);
  const Text path = document_xml::document_file(context, folder, header[fi_hlav::cis_fak]);
  if (v2002) {
    document_xml::save(context, document, path);
    window.show("Generuji exportní soubor", path, false);
    // The name is set only after the save and only when the file is really on disk, so a non-empty
    // _xml_file always names an existing file at this point.
    invoice.in._xml_file = io::exists(real_suite_path(context, path)) ? path : Text{};
  } else {
    // Here the message precedes the save, while 2.002 shows it afterwards; when this save raises
    // Error, the message has already been shown.
    window.show("Generuji exportní soubor", path, false);
    document_xml::save(context, document, path);
  }
  window.show("Export faktury byl úspěšně ukončen", path, true);
  // The log comes last, so an export whose save raised Error leaves no line in it.
  if (!v2002) log_1006(context, header);
  return true;
}

}  // namespace

bool export_xml(Context& context, InvoiceState& invoice, ExportInputs& exports, const Row& header) {
  return write_invoice_xml(context, invoice, exports, header, Version::v2002);
}

// Takes the header from the row on which fi_hlav stands, so the caller must have positioned that
// table first.
bool export_xml(Context& context, InvoiceState& invoice, ExportInputs& exports) {
  return export_xml(context, invoice, exports, current_invoice(context));
}

// Leaves _xml_file as it was, so a name set by an earlier 2.002 export survives this call.
bool export_xml2(Context& context, InvoiceState& invoice, ExportInputs& exports, const Row& header) {
  return write_invoice_xml(context, invoice, exports, header, Version::v1006);
}

bool export_xml2(Context& context, InvoiceState& invoice, ExportInputs& exports) {
  return export_xml2(context, invoice, exports, current_invoice(context));
}

}  // namespace dilna
