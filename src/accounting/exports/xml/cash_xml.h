#pragma once
// The cash document as the suite's document XML 1.001 and as the vehicle-history XML 2.007.
#include <optional>
#include <variant>

#include "accounting/exports/isdoc/export_inputs.h"
#include "accounting/exports/xml/invoice_xml.h"
#include "accounting/foundation/document_state.h"

namespace dilna {

struct Context;

// `export_xml` of the cash document on which `fi_plat` stands, into `_xml_path`; `_xml_file`
// names the file or is empty (an empty folder writes none). Errors are not caught.
bool export_xml(Context& context, CashState& cash, ExportInputs& exports);

// `export_xml_history` of a cash document: by id (a number above 0), by its text id (a text of
// more than two characters), else the one on which `fi_plat` stands. A document that the
// argument does not find gives code 2; other failures are caught with code 201.
bool export_xml_history(Context& context, CashState& cash, ExportInputs& exports,
                        const std::optional<std::variant<Int, Text>>& document = {});

}  // namespace dilna
