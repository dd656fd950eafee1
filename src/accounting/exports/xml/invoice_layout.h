#pragma once
// The invoice's element list and the four layouts built on it: the document XML 2.002 and
// 1.006, and the history XML 2.010 of an invoice and 2.008 of an internal document, with a
// table of where they differ; and the e-invoice embedded in the last row.
#include <optional>
#include <vector>

#include "accounting/exports/isdoc/export_inputs.h"
#include "accounting/exports/xml/job_order.h"
#include "accounting/foundation/document_state.h"
#include "io/xml.h"
#include "tables/row.h"

namespace dilna {
struct Context;
class Table;
struct TableDef;
}  // namespace dilna

namespace dilna::invoice_layout {

// The layouts built on the invoice's element list: the document XML 2.002 and 1.006, and the
// history XML 2.010 of an invoice and 2.008 of an internal document.
enum class Version { v2002, v1006, h2010, h2008 };

struct Sources {
  const Context& context;
  const ExportInputs& exports;
  const document_xml::JobOrder& job;
  const Row& header;
  const std::vector<InvoiceLine>& items;
  Version version;
};

// Builds the layout: `Doklad` with the header and its rows, or the history's `Hlavicka` and
// `Radky`. Returns the last row, which carries an embedded e-invoice.
std::optional<io::xml::Element> build(io::xml::Document& document, const Sources& s, const Table& rows,
                                      const Text& email = {});

// The invoice's e-invoice, when asked, as the last CDATA section of the last row: its own UTF-8
// bytes inside the windows-1250 file, as the receivers read it. Without rows the file goes
// without it.
void embed_isdoc(Context& context, InvoiceState& invoice, ExportInputs& exports,
                 std::optional<io::xml::Element> last_row, const Row& header);

// The invoice on which `fi_hlav` stands.
Row current_invoice(Context& context);

// An accounting table of the object's folder in the caller's session, opened shared with the
// schema's tags when it is not open there. Raises Error when it cannot be opened.
Table& open_accounting(Context& context, const AccountingFolders& folders, const TableDef& table);

}  // namespace dilna::invoice_layout
