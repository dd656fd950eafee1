#pragma once
// What the stages of one e-invoice export share for the length of the call.
#include <optional>
#include <string>
#include <vector>

#include "accounting/exports/isdoc/export_inputs.h"
#include "accounting/exports/isdoc/export_tables.h"
#include "accounting/foundation/document_state.h"
#include "io/xml.h"
#include "tables/row.h"

namespace dilna {
struct Context;
class Table;
}  // namespace dilna

namespace dilna::isdoc {

// One attachment copied into the package folder.
struct PackedFile {
  Text name;  // inside the package
  std::string path;
};

// The two versions of the e-invoice: one builder, and the places where 5.1 differs.
enum class IsdocVersion { v523, v51 };

struct Run {
  Context& context;
  InvoiceState& invoice;
  ExportInputs& exports;
  ExportTables& tables;
  Row header;             // the invoice
  std::vector<Row> rows;  // its rows in storage order
  io::xml::Document document{"Invoice"};
  // The package folder (a real path) and its attachments, when the host listed any.
  std::optional<std::string> package_folder;
  std::vector<PackedFile> attachments;
  IsdocVersion version = IsdocVersion::v523;

  bool v51() const { return version == IsdocVersion::v51; }
  DocumentResult& result() { return invoice.common.result; }
  bool foreign_currency() const;
  // The window's state, shown, and paused for when asked.
  void show(std::string_view label2, std::string_view label3, bool red = false, bool pause = false);
};

// The stages, in the order of the document.
bool write_header(Run& run);  // false after a GUID failure, with the code set
void write_parties_51(Run& run, Int branch);
void write_supplements(Run& run);
void write_parties(Run& run, Int branch);
void write_lines(Run& run);
void write_totals(Run& run);
void write_payment_means(Run& run);
// The target folder (a suite path ending in a backslash), or nothing.
std::optional<Text> target_folder(Run& run);
// The name of the e-invoice (".isdoc") or its package (".isdocx") in `folder`: works id, the
// company's and the customer's registration numbers and the invoice number, or "_" and the
// number alone when that path would hold an asterisk; 5.2.3 gives accented letters plain, 5.1
// keeps them and drops "<", ">", "?" and "!". Never a name that leaves the folder.
Text file_name(const Run& run, const Text& folder, std::string_view extension);
// Saves the document into the folder and returns the file's suite path.
Text save(Run& run, const Text& folder);
// Packs the saved file with the attachments; the package's suite path, or nothing.
std::optional<Text> pack(Run& run, const Text& folder, const Text& saved);

// Appends the host's extension nodes whose value names the job order.
void add_extensions(io::xml::Element parent, const HostNodes& nodes, std::string_view job_order);

}  // namespace dilna::isdoc
