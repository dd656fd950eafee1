#pragma once
// An issued invoice, credit note or cancellation as an ISDOC 5.2.3 e-invoice, with its
// attachments packed into an ISDOCX package when the host lists any.
#include <optional>
#include <string_view>

#include "accounting/exports/isdoc/export_inputs.h"
#include "accounting/foundation/document_state.h"
#include "io/xml.h"

namespace dilna {

struct Context;

// What a failed e-invoice export leaves in `kodchyby`.
namespace isdoc_code {
inline constexpr Int bad_invoice_id = 1;           // the invoice id is missing
inline constexpr Int invoice_not_found = 2;        // no invoice has that id
inline constexpr Int not_prepared = 99;            // fi_guid missing, no GUID
inline constexpr Int unsupported_vat_method = 99;  // a warning: the file is still written
}  // namespace isdoc_code

namespace isdoc_text {
inline constexpr std::string_view bad_invoice_id = "Chybně předaný parametr: ID_FAK. Nelze provést export faktury!!!";
inline constexpr std::string_view no_guid_table =
    "Nenalezena tabulka FI_GUID...\rVyžaduje se provést Velkup vyšší verze!";
inline constexpr std::string_view no_guid = "Selhalo generování strojového GUID...";
inline constexpr std::string_view unsupported_vat_method = "Faktura je vystavena v nepodporovaném druhu výpočtu DPH!";
}  // namespace isdoc_text

// The private namespace of the program's extension elements (prefix `ino`).
inline constexpr std::string_view ino_namespace = "urn:dilna:isdoc:ino";

// Writes the invoice of `id_fak` as ISDOC 5.2.3 into `_isdoc_path` (or the folder of
// exp_isdoc.ini) and returns whether the file exists afterwards; `_isdoc_file` names it or is
// empty. Codes 1, 2 and 99 refuse before a file is written. Every run appends its own GUID
// to fi_guid. `branch` is the supplier branch; missing: the branch of the invoice's user.
// A folder or file that cannot be written raises Error, with the tables and the host's decimal
// symbol put back.
bool export_xmlisdoc523(Context& context, InvoiceState& invoice, ExportInputs& exports, std::optional<Int> id_fak,
                        std::optional<Int> branch = {});

// `export_xmlisdoc`: the same invoice as ISDOC 5.1, a windows-1250 file whose UUID is the
// invoice's id; no identifier row, no attachments. `branch` defaults to 1.
bool export_xmlisdoc(Context& context, InvoiceState& invoice, ExportInputs& exports, std::optional<Int> id_fak,
                     std::optional<Int> branch = {});

namespace isdoc {

// `export_xmlisdoc_dej_provoz`: puts the supplier card of a branch into `loMf` (a missing branch
// counts as 0): the branch's company card from the host, else the branch of the system
// database, else the main company's card without branch contacts.
void export_xmlisdoc_dej_provoz(const Context& context, ExportInputs& exports, std::optional<Int> branch);

// One host extension node (of `_isDoc_head` or `_isDoc_Item`) as an `Extensions` element of
// `parent`, when its value names the job order of the header or of the line being written.
void add_extension(io::xml::Element parent, const HostNode& node, std::string_view job_order);

// `export_xmlisdoc523_hashfile`: the Base64 digest of a file for the algorithm number (256:
// SHA-256); empty for another algorithm or a file that cannot be read.
Text export_xmlisdoc523_hashfile(std::optional<Int> nDruhHash, const std::string& cHasFile);

}  // namespace isdoc

// The target folder that the bytes of exp_isdoc.ini name: the first line (UTF-8, or
// windows-1250 when it is not), with a backslash added; empty when that line is blank.
Text isdoc_folder_of_settings(std::string_view bytes);

// What the writers run: 5.1 when `_isdoc_version` begins with "5.1", else 5.2.3.
bool wants_isdoc_51(std::string_view version);
bool export_isdoc(Context& context, InvoiceState& invoice, ExportInputs& exports, Int id_fak,
                  std::optional<Int> branch);

// The embedding's run: the same export into `folder`, without attachments, with `_isdoc_path`
// and the attachment list as they were before on every exit.
bool export_isdoc_into(Context& context, InvoiceState& invoice, ExportInputs& exports, Int id_fak,
                       std::optional<Int> branch, const Text& folder);

}  // namespace dilna
