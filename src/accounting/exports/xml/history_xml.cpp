// The vehicle-history XML of an invoice (2.010) and of an internal document (2.008).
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
#include "schema/ledger.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna {

namespace {

using invoice_layout::current_invoice;
using invoice_layout::open_accounting;
using invoice_layout::Sources;
using invoice_layout::Version;

void require_folder(const Text& folder) {
  if (document_xml::names_no_folder(folder)) fail(error_number::general, std::string(document_xml_text::no_folder));
}

// The end of a history export: the folder made when missing, the document saved under the
// header's number over any older file, the header's table selected again and the file named in
// the result, or an empty text when there is none.
void save_history(Context& context, const io::xml::Document& document, const Text& folder, const Row& header,
                  std::string_view header_table, Text& file) {
  document_xml::make_folder(context, folder);
  const Text path = document_xml::document_file(context, folder, header[fi_hlav::cis_fak]);
  document_xml::save(context, document, path);
  context.data->select(header_table);
  file = io::exists(real_suite_path(context, path)) ? path : Text{};
}

// The id of the stored invoice (`uct_objekt` 1) or cash document (2) of the internal document's
// number. Nothing when there is none or it cannot be read: the lookup never fails the export.
// A table opened here stays open.
std::optional<Int> stored_document_id(Context& context, const InternalState& internal, const Text& number) {
  const Text wanted = text::trim(number);
  try {
    if (internal.uct_objekt == 1) {
      for (const Row& h :
           open_accounting(context, internal.common.folders, fi_hlav::table).find(fi_hlav::CIS_FAK, wanted))
        if (h[fi_hlav::subsystem] == ledger_subsystem::issued_invoices) return h[fi_hlav::id_fak];
    } else if (internal.uct_objekt == 2) {
      for (const Row& p :
           open_accounting(context, internal.common.folders, fi_plat::table).find(fi_plat::CIS_DOKLAD, wanted))
        if (p[fi_plat::subsystem] == ledger_subsystem::cash) return p[fi_plat::id_doklad];
    }
  } catch (const std::exception&) {  // Error included: whatever fails gives no id
  }
  return std::nullopt;
}

// The internal document's one header row. When its own id is 0 and the object names the kind of
// stored document of its number, the row takes that document's id, and keeps it.
Row internal_header(Context& context, const InternalState& internal) {
  Table& headers = context.data->table(cfi_hlav::table.name);  // raises Error without the cursor
  Row header = headers.blank();
  for (const Row& row : headers.all()) {
    header = row;
    break;
  }
  if (header.blank() || header[fi_hlav::id_fak] != 0 || internal.uct_objekt <= 0) return header;
  if (const std::optional<Int> id = stored_document_id(context, internal, header[fi_hlav::cis_fak]); id && *id > 0)
    headers.set(header, fi_hlav::id_fak, *id);
  return header;
}

}  // namespace

bool export_xml_history(Context& context, InvoiceState& invoice, ExportInputs& exports) {
  InvoiceInputs& in = invoice.in;
  return document_xml::guarded_history(context, invoice.common, "pohledavka", in._xml_file_history, [&] {
    document_xml::require_vehicle_module(exports);
    const Row header = current_invoice(context);
    const document_xml::JobOrder job = document_xml::job_order_of(invoice.in);
    io::xml::Document document("Faktura");
    const Sources sources{context, exports, job, header, invoice._polozky, Version::h2010};
    std::optional<io::xml::Element> last_row =
        invoice_layout::build(document, sources, context.data->table(fi_radky::table.name));
    require_folder(in._xml_path_history);
    invoice_layout::embed_isdoc(context, invoice, exports, last_row, header);
    save_history(context, document, in._xml_path_history, header, fi_hlav::table.name, in._xml_file_history);
    return true;
  });
}

bool export_xml_history(Context& context, InternalState& internal, ExportInputs& exports) {
  InvoiceInputs& in = internal.in;
  return document_xml::guarded_history(context, internal.common, "interni_doklad", in._xml_file_history, [&] {
    document_xml::require_vehicle_module(exports);
    const Row header = internal_header(context, internal);
    const document_xml::JobOrder job = document_xml::job_order_of(internal.in);
    io::xml::Document document("Faktura");
    const Sources sources{context, exports, job, header, internal._polozky, Version::h2008};
    invoice_layout::build(document, sources, context.data->table(cfi_radky::table.name));
    require_folder(in._xml_path_history);
    save_history(context, document, in._xml_path_history, header, cfi_hlav::table.name, in._xml_file_history);
    return true;
  });
}

}  // namespace dilna
