#pragma once
// The internal document, built in work cursors and posted under "SKL" as the host sees it: its state and one-line
// methods.
#include "accounting/exports/xml/frame.h"
#include "accounting/exports/xml/invoice_xml.h"
#include "accounting/foundation/document_objects.h"
#include "accounting/foundation/document_state.h"
#include "accounting/foundation/settings_defaults.h"
#include "accounting/foundation/table_session.h"
#include "accounting/posting/transaction_end.h"
#include "accounting/writers/invoice_write.h"
#include "host/class_registry.h"
#include "host/context.h"
#include "host/document_holders.h"

namespace dilna {

class interni_doklad : public HistoryDocument {
 public:
  explicit interni_doklad(Context& context) : context_(context) { construct_document(context_, state); }
  // Releasing the object closes the tables it opened itself among those it keeps open.
  ~interni_doklad() override { release_tables(context_, state.common); }
  interni_doklad(const interni_doklad&) = delete;
  interni_doklad& operator=(const interni_doklad&) = delete;

  InternalState state;
  InvoiceWriterInputs writer;  // the inputs only the writer reads: the user, the history export

  bool zapispohledavku(WriteArguments args = {}) {
    return dilna::zapispohledavku(context_, state, writer, std::move(args));
  }
  // The vehicle-history XML of the document in the object's cursors into `_xml_path_history`;
  // false with code 201 after a failure, and -1 in the new document's id, number and row.
  bool export_xml_history() override { return dilna::export_xml_history(context_, state, writer.exports); }
  // Ends the transaction that a write under `_end_my_trans` left open: true commits every level,
  // false rolls them back and reverts the write's tables.
  void _zapis_trans(bool tlVysledek) { end_write_transaction(*context_.data, tlVysledek, internal_write_tables); }

  bool zacatek() { return dilna::zacatek(context_, state); }
  bool konec_lokal(bool tlUloz) { return dilna::konec_lokal(context_, state, tlUloz); }
  bool konec(bool tlUloz) { return dilna::konec(context_, state, tlUloz); }
  void def_nast() { dilna::def_nast(context_, state.common); }
  bool rozpis_mech() { return dilna::rozpis_mech(context_, state.common); }
  // Copies one of the host's header nodes `_head_other` into the XML document being built.
  void export_xml_head_other_add_element(const HostNode& toElement, io::xml::Element toParent) const {
    document_xml::export_xml_head_other_add_element(toParent, toElement);
  }
  Date dej_uc_mes(const Date& dDatum) const { return dilna::dej_uc_mes(dDatum); }
  // Kept for the host, which calls it; it has nothing to do.
  void zapisdoklad1() {}

  const DocumentResult& result() const { return state.common.result; }

 private:
  Context& context_;
};

}  // namespace dilna
