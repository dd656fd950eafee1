#pragma once
// The suite's own document XML of an issued invoice: version "2.002", with the issuing company
// and on request the embedded e-invoice, and version "1.006", every element always written
// (invoice_xml.cpp); the vehicle-history XML of the invoice and of the internal document
// (history_xml.cpp); and the host's entry (invoice_xml_entry.cpp). The element list they share
// is in invoice_layout.h.
#include <optional>

#include "accounting/exports/isdoc/export_inputs.h"
#include "accounting/exports/xml/export_failures.h"
#include "accounting/foundation/document_state.h"
#include "tables/row.h"

namespace dilna {

struct Context;

// `export_xml`: the invoice on which `fi_hlav` stands as version 2.002 into `_xml_path`;
// `_xml_file` names the file, or is empty when none was written (an empty folder writes none).
// A folder or file that cannot be written raises Error.
bool export_xml(Context& context, InvoiceState& invoice, ExportInputs& exports);
bool export_xml(Context& context, InvoiceState& invoice, ExportInputs& exports, const Row& header);

// `export_xml2`: the same invoice as version 1.006 into `_xml_path2`, and a line in the log
// exp_xml2.inf when that file exists. Sets no result.
bool export_xml2(Context& context, InvoiceState& invoice, ExportInputs& exports);
bool export_xml2(Context& context, InvoiceState& invoice, ExportInputs& exports, const Row& header);

// `export_xml_history` of the invoice: the invoice on which `fi_hlav` stands as the
// vehicle-history XML 2.010 into `_xml_path_history`, with the embedded e-invoice when asked.
// Every run-time error is caught: false, code 201, `_xml_file_history` empty, the error
// recorded by the host's handler. No folder is such an error.
bool export_xml_history(Context& context, InvoiceState& invoice, ExportInputs& exports);
// The internal document of the object's cursors as version 2.008 into its `_xml_path_history`,
// with the job-order values of its own inputs; its header takes, and keeps, the id of the stored
// invoice (uct_objekt 1) or cash document (2) of its number when its own is 0. Caught as above.
bool export_xml_history(Context& context, InternalState& internal, ExportInputs& exports);

// `vytvor_xml`: the host's entry, finding the invoice by id or, without an id above zero, by
// its whole number. False with `kodchyby` 1, 2 or 91 when it cannot run.
bool vytvor_xml(Context& context, InvoiceState& invoice, ExportInputs& exports, std::optional<Int> id_xml_fa,
                const std::optional<Text>& cis_xml_fa);

namespace document_xml_text {
inline constexpr std::string_view no_number = "Není vyplněno číslo faktury.";
inline constexpr std::string_view no_folder = "Není vyplněna cesta uložení XML.";
inline constexpr std::string_view not_found = "Nepodařilo se najít fakturu.";
}  // namespace document_xml_text

}  // namespace dilna
