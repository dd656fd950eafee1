// The e-invoice's root and header: document type, identity (its UUID and the fi_guid row), dates,
// currency rates and the reference to the corrected invoice.
#include "accounting/exports/isdoc/forms.h"
#include "accounting/exports/isdoc/isdoc_export.h"
#include "accounting/exports/isdoc/run.h"
#include "application/filled_row.h"
#include "base/text.h"
#include "host/context.h"
#include "schema/invoices.h"
#include "schema/ledger.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna::isdoc {

namespace {

// A cancellation or a credit note names the invoice it reverses.
bool reverses_an_invoice(const Row& header) {
  const Int state = header[fi_hlav::storno_dr];
  return header[fi_hlav::storno_id] > 0 && (state == fi_hlav::cancelled || state == fi_hlav::not_cancelled);
}

// The ISDOC code list: 1 invoice, 2 credit note, 3 debit note, 4 advance invoice, 5 tax
// document of a received advance. A cancellation travels as a debit note.
std::string_view document_type(const Row& header) {
  if (reverses_an_invoice(header)) return header[fi_hlav::storno_dr] == fi_hlav::cancelled ? "3" : "2";
  const Text type = header[fi_hlav::typ_fak];
  if (type == "R") return "4";
  if (type == "Z") return "5";
  return "1";
}

// A new UUID; the empty text when the source gives none.
Text new_uuid(Run& run) { return text::trim(run.exports.new_guid ? run.exports.new_guid() : Text{}); }

bool refuse_guid(Run& run) {
  run.result().kodchyby = isdoc_code::not_prepared;
  run.result().popischyby = Text(isdoc_text::no_guid);
  return false;
}

// Records the UUID of this export at once, so that it stays whatever happens later.
void record_guid(Run& run, const Text& guid) {
  Table& guids = run.context.data->table(fi_guid::table.name);
  append_filled(guids, [&](Row& row) {
    guids.set(row, fi_guid::id_fak, run.header[fi_hlav::id_fak]);
    guids.set(row, fi_guid::subsystem, run.header[fi_hlav::subsystem]);
    guids.set(row, fi_guid::cis_fak, run.header[fi_hlav::cis_fak]);
    guids.set(row, fi_guid::guid, guid);
  });
  if (guids.buffering() != Buffering::none) guids.commit();
}

// 5.1 names the corrected invoice by its number and its id, which is its UUID there.
void write_original_reference_51(Run& run, io::xml::Element invoice) {
  const Table& headers = run.context.data->table(fi_hlav::table.name);
  const std::optional<Row> corrected = headers.first(fi_hlav::XID_FAK, run.header[fi_hlav::storno_id]);
  io::xml::Element reference = invoice.add("OriginalDocumentReference");
  reference.add("ID", corrected ? text::trim((*corrected)[fi_hlav::cis_fak]) : Text{});
  reference.add("UUID", corrected ? std::to_string((*corrected)[fi_hlav::id_fak]) : Text("0"));
}

// 5.1's order reference: the order number and the latest date of its order records.
void write_order_references(Run& run, io::xml::Element invoice) {
  const Text order = text::trim(run.header[fi_hlav::objednavka]);
  if (order.empty()) return;
  std::optional<Date> latest;
  const Table& records = run.context.data->table(fi_hobj::table.name);
  auto take = [&](const Row& row) {
    if (row[fi_hobj::subsystem] == ledger_subsystem::issued_invoices && text::rtrim(row[fi_hobj::cis_obj]) == order &&
        (!latest || row[fi_hobj::dat_zap] > *latest))
      latest = row[fi_hobj::dat_zap];
  };
  if (records.has_tag(fi_hobj::SUBS_OBJ.name)) {
    for (const Row& row : records.find(fi_hobj::SUBS_OBJ, Text(ledger_subsystem::issued_invoices), order)) take(row);
  } else {
    // A table that could not be given its key yet (read only, or in use) is walked whole.
    for (const Row& row : records.all()) take(row);
  }
  io::xml::Element reference = invoice.add("OrderReferences").add("OrderReference");
  reference.add("SalesOrderID", order);
  reference.add("ExternalOrderID");
  reference.add("IssueDate", latest && !latest->empty() ? date_text(*latest) : Text("2001-01-01"));
}

bool write_original_reference(Run& run, io::xml::Element invoice) {
  const Table& headers = run.context.data->table(fi_hlav::table.name);
  const std::optional<Row> corrected = headers.first(fi_hlav::XID_FAK, run.header[fi_hlav::storno_id]);
  const Int corrected_id = corrected ? (*corrected)[fi_hlav::id_fak] : 0;
  const Table& guids = run.context.data->table(fi_guid::table.name);
  // The oldest identifier is the one the customer received first.
  const std::optional<Row> first_export = guids.first(fi_guid::IIDFAK, corrected_id);
  Text uuid = first_export ? text::trim((*first_export)[fi_guid::guid]) : new_uuid(run);
  if (uuid.empty()) return refuse_guid(run);
  io::xml::Element reference = invoice.add("OriginalDocumentReference");
  reference.add("ID", corrected ? text::trim((*corrected)[fi_hlav::cis_fak]) : Text{});
  reference.add("IssueDate", date_text(corrected ? (*corrected)[fi_hlav::dat_pr_od] : run.header[fi_hlav::dat_pr_od]));
  reference.add("UUID", uuid);
  return true;
}

// The rest of the 5.1 header: the invoice's id as its UUID, no GUID and no identifier row.
bool write_header_51(Run& run, io::xml::Element invoice) {
  const Row& h = run.header;
  invoice.add("UUID", std::to_string(h[fi_hlav::id_fak]));
  invoice.add("IssueDate", date_text(h[fi_hlav::dat_pr_od]));
  invoice.add("TaxPointDate", date_text(h[fi_hlav::dat_zd_pl]));
  write_order_references(run, invoice);
  const Text home = text::trim(run.context.goTC.ccurrency_kod);
  invoice.add("LocalCurrencyCode", home);
  const Text currency = text::trim(h[fi_hlav::mena]);
  invoice.add("ForeignCurrencyCode", currency.empty() ? home : currency);
  const Decimal rate = h[fi_hlav::kurz];
  invoice.add("CurrRate", rate > Decimal(0) ? number(rate, 4) : Text("1"));
  const Int unit = h[fi_hlav::jednotka];
  invoice.add("RefCurrRate", unit > 0 ? std::to_string(unit) : Text("1"));
  if (reverses_an_invoice(h)) write_original_reference_51(run, invoice);
  return true;
}

}  // namespace

bool write_header(Run& run) {
  const Row& h = run.header;
  io::xml::Element invoice = run.document.root();
  invoice.set_attribute("xmlns", "http://isdoc.cz/namespace/invoice");
  invoice.set_attribute("version", run.v51() ? "5.1" : "5.2.3");
  if (!run.v51()) invoice.set_attribute("xmlns:ino", ino_namespace);
  invoice.add("DocumentType", document_type(h));
  invoice.add("TargetConsolidator", "Identifikace cílového konsolidátora");
  invoice.add("ClientOnTargetConsolidator", "identifikace príjemce dokladu u cíl.konsolidátora");
  invoice.add("ID", text::trim(h[fi_hlav::cis_fak]));
  if (run.v51()) return write_header_51(run, invoice);
  const Text uuid = new_uuid(run);
  if (uuid.empty()) return refuse_guid(run);
  record_guid(run, uuid);
  invoice.add("UUID", uuid);
  invoice.add("IssuingSystem", "Tavrel");
  invoice.add("IssueDate", date_text(h[fi_hlav::dat_pr_od]));
  invoice.add("TaxPointDate", date_text(h[fi_hlav::dat_zd_pl]));
  invoice.add("Note", "Poznamka...").set_attribute("languageID", "cs");
  invoice.add("LocalCurrencyCode", text::trim(run.context.goTC.ccurrency_kod));
  const Decimal rate = h[fi_hlav::kurz];
  invoice.add("CurrRate", rate > Decimal(0) ? number(rate, 4) : Text("1"));
  const Int unit = h[fi_hlav::jednotka];
  invoice.add("RefCurrRate", unit > 0 ? std::to_string(unit) : Text("1"));
  if (reverses_an_invoice(h)) return write_original_reference(run, invoice);
  return true;
}

}  // namespace dilna::isdoc
