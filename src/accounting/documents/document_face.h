#pragma once
// What the three document classes (invoice, cash document, internal document) share as the
// host sees them: construction, release, the start and end of an operation, the settings
// defaults, the mechanical breakdown, the accounting month, the host's header nodes and the
// result of the last call. Each class adds its own writer and exports.
#include "accounting/exports/xml/frame.h"
#include "accounting/foundation/document_objects.h"
#include "accounting/foundation/document_state.h"
#include "accounting/foundation/settings_defaults.h"
#include "accounting/foundation/table_session.h"
#include "host/context.h"
#include "host/document_holders.h"

namespace dilna {

// What releasing the object does: the invoice and the internal document close the tables they
// opened themselves among those they keep open; the cash document has no release step.
enum class OnRelease { closes_own_tables, nothing };

template <class State, OnRelease on_release>
class DocumentFace : public HistoryDocument {
 public:
  DocumentFace(const DocumentFace&) = delete;
  DocumentFace& operator=(const DocumentFace&) = delete;
  ~DocumentFace() override {
    if constexpr (on_release == OnRelease::closes_own_tables) release_tables(context_, state.common);
  }

  State state;

  // The start and the end of an operation; `tlUloz` stores or reverts the object's tables.
  bool zacatek() { return dilna::zacatek(context_, state); }
  bool konec_lokal(bool tlUloz) { return dilna::konec_lokal(context_, state, tlUloz); }
  bool konec(bool tlUloz) { return dilna::konec(context_, state, tlUloz); }
  void def_nast() { dilna::def_nast(context_, state.common); }
  bool rozpis_mech() { return dilna::rozpis_mech(context_, state.common); }
  // Copies one of the host's header nodes `_head_other` into the XML document being built.
  void export_xml_head_other_add_element(const HostNode& toElement, io::xml::Element toParent) const {
    document_xml::export_xml_head_other_add_element(toParent, toElement);
  }
  // The first day of the accounting month of a date.
  Date dej_uc_mes(const Date& dDatum) const { return dilna::dej_uc_mes(dDatum); }

  // The outcome of the last call: its code and text (`kodchyby`, `popischyby`), the item line
  // it names, and the written document's id and number.
  const DocumentResult& result() const { return state.common.result; }

 protected:
  explicit DocumentFace(Context& context) : context_(context) { construct_document(context_, state); }

  Context& context_;
};

}  // namespace dilna
