#pragma once
// The issued invoice (ledger subsystem "VYF") as the host sees it: the shared document face and
// its own one-line methods.
#include "accounting/documents/document_face.h"
#include "accounting/exports/isdoc/isdoc_export.h"
#include "accounting/exports/isdoc/vat_breakdown.h"
#include "accounting/exports/xml/frame.h"
#include "accounting/exports/xml/invoice_xml.h"
#include "accounting/foundation/cash_desk_queries.h"
#include "accounting/foundation/change_log.h"
#include "accounting/foundation/document_objects.h"
#include "accounting/foundation/document_state.h"
#include "accounting/foundation/settings_defaults.h"
#include "accounting/foundation/table_session.h"
#include "accounting/posting/transaction_end.h"
#include "accounting/registration/eet_registration.h"
#include "accounting/writers/customer_change.h"
#include "accounting/writers/invoice_reload.h"
#include "accounting/writers/invoice_reopening.h"
#include "accounting/writers/invoice_write.h"
#include "accounting/writers/running_balance.h"
#include "host/class_registry.h"
#include "host/context.h"
#include "host/document_holders.h"
#include "schema/open_items.h"
#include "tables/data_session.h"

namespace dilna {

class pohledavka : public DocumentFace<InvoiceState, OnRelease::closes_own_tables> {
 public:
  explicit pohledavka(Context& context) : DocumentFace(context) {}

  InvoiceWriterInputs writer;  // the inputs only the writer reads
  ReloadedInvoice loaded;      // the stored header's own values, after a reload

  // Loads the stored invoice of an id (a number) or a number (a text) into the inputs and lines.
  bool _napln_fa(const std::optional<std::variant<Int, Text>>& cis_opr_fa) {
    return dilna::_napln_fa(context_, state, writer, loaded, cis_opr_fa);
  }

  // Writes the invoice of the inputs and `_polozky`: new, a correction (`oprava`), a
  // cancellation (`storno`) or a credit note (`dobropis`) of a stored invoice.
  // True: the invoice is stored under its final number; `result()` holds its id and number
  // (`noveID`, `noveCislo`) and row 0, and may still carry a code of what it met after the
  // commit (a posting refusal, an EET registration left to repeat, an export that failed: 201
  // with the error's text, also handed to the host's error handling).
  // False: nothing of it is stored and the buffers are reverted; `result()` holds the refusal's
  // code, text and item line (-1 for the header), and -1 as id and number.
  // Raises an Error only for a run-time fault before the invoice is stored (a table that
  // cannot be read or written); nothing of it is then committed. Under `_end_my_trans` the
  // transaction stays open for `_zapis_trans`.
  bool zapispohledavku(WriteArguments args = {}) {
    return dilna::zapispohledavku(context_, state, writer, std::move(args));
  }

  // The host's entry: the stored invoice of an id above zero, else of a whole number, as the
  // document XML into `_xml_path`; the tables it opens stay open with the invoice current.
  bool vytvor_xml(std::optional<Int> id_xml_fa, const std::optional<Text>& cis_xml_fa) {
    return dilna::vytvor_xml(context_, state, writer.exports, id_xml_fa, cis_xml_fa);
  }

  // The document XML 2.002, the document XML 1.006 and the vehicle-history XML of the invoice on
  // which `fi_hlav` stands, into `_xml_path`, `_xml_path2` and `_xml_path_history`.
  bool export_xml() { return dilna::export_xml(context_, state, writer.exports); }
  bool export_xml2() { return dilna::export_xml2(context_, state, writer.exports); }
  bool export_xml_history() override { return dilna::export_xml_history(context_, state, writer.exports); }
  // The stored invoice of an id as an ISDOC 5.2.3 or 5.1 e-invoice into `_isdoc_path`.
  bool export_xmlisdoc523(std::optional<Int> id_fak, std::optional<Int> iIDprovozovny = {}) {
    return dilna::export_xmlisdoc523(context_, state, writer.exports, id_fak, iIDprovozovny);
  }
  bool export_xmlisdoc(std::optional<Int> id_fak, std::optional<Int> iIDprovozovny = {}) {
    return dilna::export_xmlisdoc(context_, state, writer.exports, id_fak, iIDprovozovny);
  }
  // The supplier card of a branch into `loMf` (writer.exports.loMf), as the e-invoice takes it.
  void export_xmlisdoc_dej_provoz(std::optional<Int> iIDprovozovny) {
    isdoc::export_xmlisdoc_dej_provoz(context_, writer.exports, iIDprovozovny);
  }
  // One node of `_isDoc_head` or `_isDoc_Item` into the e-invoice's header or line, when it
  // names the job order of the header or of the line's row.
  void export_xmlisdoc_head_other_add_element(const HostNode& toElement, io::xml::Element toParent,
                                              std::string_view job_order) const {
    isdoc::add_extension(toParent, toElement, job_order);
  }
  void export_xmlisdoc_item_other_add_element(const HostNode& toElement, io::xml::Element toParent,
                                              std::string_view job_order) const {
    isdoc::add_extension(toParent, toElement, job_order);
  }
  Text export_xmlisdoc523_hashfile(std::optional<Int> nDruhHash, const std::string& cHasFile) const {
    return isdoc::export_xmlisdoc523_hashfile(nDruhHash, cHasFile);
  }
  // Rebuilds the VAT breakdown of stored invoices: one by id or number, or all.
  bool _dopocet_fa(const std::optional<std::variant<Int, Text>>& Par_doklad) {
    return dilna::_dopocet_fa(context_, state, Par_doklad);
  }
  // Ends the transaction that a write under `_end_my_trans` left open: true commits every level,
  // false rolls them back and reverts the write's tables.
  void _zapis_trans(bool tlVysledek) { end_write_transaction(*context_.data, tlVysledek, invoice_write_tables); }

  // Releases the deposit that one row of an invoice applied (the write of a correction does so
  // before it writes the rows again); `fi_zaloh` must be open in the object's session.
  bool odebrat_uplat_zalohy(Int xFiRadky_IdRadek, Int xFiHlav_IdFak) {
    release_deposit_application(context_.data->table(fi_zaloh::table.name), xFiRadky_IdRadek, xFiHlav_IdFak);
    return true;
  }
  // The same release under its other name.
  bool pridej_uplat_zalohu(Int xFiRadky_IdRadek, Int xFiHlav_IdFak) {
    return odebrat_uplat_zalohy(xFiRadky_IdRadek, xFiHlav_IdFak);
  }

  bool test_otevreni(std::optional<Text> Xcis_fak, bool otevri_fak = false) {
    return dilna::test_otevreni(context_, state, writer, loaded, std::move(Xcis_fak), otevri_fak);
  }
  bool test_open_vyf(const std::optional<Text>& par_ico, std::optional<Int> par_idz,
                     const std::optional<Text>& par_select) {
    return dilna::test_open_vyf(context_, state, par_ico, par_idz, par_select);
  }
  bool zmenazakaznika(std::optional<Int> _id_doklad, std::optional<Int> _id_new_organ, Text& errmsg,
                      std::optional<Int> kontrolaVazeb = {}) {
    return dilna::zmenazakaznika(context_, state, _id_doklad, _id_new_organ, errmsg, kontrolaVazeb);
  }

  void _zapis_zmen(const std::optional<Text>& cTextLog) const { write_change_log(context_, cTextLog); }
  bool zapis_eet() { return dilna::zapis_eet(context_, state); }
  bool test_certifikatu(const std::optional<Text>& cis_pokladny) {
    return dilna::test_certifikatu(context_, state, cis_pokladny);
  }
  Text nastav_cas(const std::optional<LocalTime>& ldatime = {}) const {
    return dilna::nastav_cas(context_.clock, ldatime);
  }
};

}  // namespace dilna
