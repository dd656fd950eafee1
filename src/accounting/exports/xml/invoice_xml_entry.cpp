// `vytvor_xml`: the host's entry to the invoice's document XML.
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

// Opens a table of the invoice object's session when it is not open; the object closes what
// it opened when it is released.
bool open_for_object(Context& context, InvoiceState& invoice, SessionTable which, const TableDef& table) {
  // Must be asked before the opening below, since afterwards the table is found in either case and
  // its origin can no longer be told.
  const bool found_open = context.data->find(table.name) != nullptr;
  try {
    invoice_layout::open_accounting(context, invoice.common.folders, table);
  } catch (const Error&) {
    // The Error ends here and becomes false, which the caller turns into its own refusal code; no
    // session flag is set then.
    return false;
  }
  // A table that was already open is marked in use_, one opened by this call in opened. The two
  // must not be mixed up, because the object closes on release what it opened itself.
  TableSessionState& session = invoice.common.session;
  (found_open ? session.use_ : session.opened)[static_cast<std::size_t>(which)] = true;
  return true;
}

}  // namespace

// Checks the inputs before it touches any table, so a refusal with code 1 leaves the session
// unchanged. An Error from the export itself is not caught here and reaches the caller.
bool vytvor_xml(Context& context, InvoiceState& invoice, ExportInputs& exports, std::optional<Int> id_xml_fa,
                const std::optional<Text>& cis_xml_fa) {
  DocumentResult& result = invoice.common.result;
  if (!id_xml_fa && !cis_xml_fa) {
    result.refuse_row_only(1, document_xml_text::no_number);
    return false;
  }
  // The export treats a missing folder as success without a file, so the host learns of an empty
  // path only through this refusal.
  if (text::trim(invoice.in._xml_path).empty()) {
    result.refuse_row_only(1, document_xml_text::no_folder);
    return false;
  }
  // Remembered for the case that the rows do not open: only a header table opened by this very
  // call may be closed again.
  const bool opened_headers = !context.data->find(fi_hlav::table.name);
  if (!open_for_object(context, invoice, SessionTable::fi_hlav, fi_hlav::table)) {
    result.refuse_row_only(result_code::tables_not_opened, result_text::tables_not_opened);
    return false;
  }
  if (!open_for_object(context, invoice, SessionTable::fi_radky, fi_radky::table)) {
    // Closing and clearing the flag belong together; with the flag left set, the session would
    // still count a closed table as the object's own.
    if (opened_headers) {
      context.data->close(fi_hlav::table.name);
      invoice.common.session.opened[static_cast<std::size_t>(SessionTable::fi_hlav)] = false;
    }
    result.refuse_row_only(result_code::tables_not_opened, result_text::tables_not_opened);
    return false;
  }
  Table& headers = context.data->table(fi_hlav::table.name);
  const Int id = id_xml_fa.value_or(0);
  // An id above zero wins even when a number is given too. With id 0 and number "123  " the search
  // goes by the number, as "123", since only trailing spaces are cut.
  const std::optional<Row> found =
      id > 0 ? headers.first(fi_hlav::XID_FAK, id)
             : headers.first(fi_hlav::XCIS_FAK, text::Match::whole, text::rtrim(cis_xml_fa.value_or(Text{})));
  if (!found) {
    // Both tables stay open here, with their session flags set.
    result.refuse_row_only(2, document_xml_text::not_found);
    return false;
  }
  // The host's entry leaves the invoice current, for the object's later calls.
  headers.go(found->recno());
  return export_xml(context, invoice, exports, *found);
}

}  // namespace dilna
