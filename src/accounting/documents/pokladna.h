#pragma once
// The cash document, receipt or expense (ledger subsystem "POK") as the host sees it: its state and one-line methods.
#include "accounting/exports/xml/cash_xml.h"
#include "accounting/exports/xml/frame.h"
#include "accounting/foundation/cash_desk_queries.h"
#include "accounting/foundation/document_objects.h"
#include "accounting/foundation/document_state.h"
#include "accounting/foundation/settings_defaults.h"
#include "accounting/foundation/table_session.h"
#include "accounting/posting/transaction_end.h"
#include "accounting/registration/eet_registration.h"
#include "accounting/writers/cash_write.h"
#include "accounting/writers/customer_change.h"
#include "host/class_registry.h"
#include "host/context.h"
#include "host/document_holders.h"

namespace dilna {

class pokladna : public HistoryDocument {
 public:
  explicit pokladna(Context& context) : context_(context) { construct_document(context_, state); }
  pokladna(const pokladna&) = delete;
  pokladna& operator=(const pokladna&) = delete;

  CashState state;
  CashWriterInputs writer;  // the inputs only the writer reads

  bool zapisdoklad(bool oprava = false, std::optional<Text> cis_opr_dok = {}, bool storno = false,
                   std::optional<Int> kontrolaVazeb = {}) {
    return dilna::zapisdoklad(context_, state, {oprava, std::move(cis_opr_dok), storno, kontrolaVazeb}, writer);
  }
  // The document XML of the cash document on which `fi_plat` stands, into `_xml_path`.
  bool export_xml() { return dilna::export_xml(context_, state, writer.exports); }
  // The vehicle-history XML of a cash document: by id, by text id, else the current one.
  bool export_xml_history(const std::optional<std::variant<Int, Text>>& document) {
    return dilna::export_xml_history(context_, state, writer.exports, document);
  }
  bool export_xml_history() override { return export_xml_history(std::nullopt); }
  // Ends the transaction that a write left to its caller: true commits every level, false rolls
  // them back and reverts the write's tables.
  void _zapis_trans(bool tlVysledek) { end_write_transaction(*context_.data, tlVysledek, cash_write_tables); }
  bool precislovat(std::optional<Int> id_NEW_rady) { return dilna::precislovat(context_, state, id_NEW_rady); }
  bool zapis_eet() { return dilna::zapis_eet(context_, state); }
  bool zmenazakaznika(std::optional<Int> _id_doklad, std::optional<Int> _id_new_organ, std::optional<Int> errmsg = {},
                      std::optional<Int> kontrolaVazeb = {}) {
    return dilna::zmenazakaznika(context_, state, _id_doklad, _id_new_organ, errmsg, kontrolaVazeb);
  }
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
  std::optional<std::vector<CashRowEntry>> dej_sum(std::optional<Int> nId_aplikace, std::optional<Text> cKalkul,
                                                   std::optional<Int> nOperace = {}, std::optional<Date> dDatumOd = {},
                                                   std::optional<Date> dDatumDo = {}) {
    return dilna::dej_sum(context_, state, nId_aplikace, std::move(cKalkul), nOperace, dDatumOd, dDatumDo);
  }
  bool dej_zustatky_pok() { return dilna::dej_zustatky_pok(context_, state); }
  Text nastav_cas(const std::optional<LocalTime>& ldatime = {}) const {
    return dilna::nastav_cas(context_.clock, ldatime);
  }

  const DocumentResult& result() const { return state.common.result; }

 private:
  Context& context_;
};

}  // namespace dilna
