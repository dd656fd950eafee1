#pragma once
// The cash document, receipt or expense (ledger subsystem "POK") as the host sees it: its state and one-line methods.
#include "accounting/documents/document_face.h"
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

class pokladna : public DocumentFace<CashState, OnRelease::nothing> {
 public:
  explicit pokladna(Context& context) : DocumentFace(context) {}

  CashWriterInputs writer;  // the inputs only the writer reads

  // Writes the cash document of the inputs and `_polozky`, or cancels a stored one (`storno`
  // with `cis_opr_dok`); a correction is refused.
  // True: the document is stored under its final number and handed to the fiscal device when one is set up;
  // `result()` holds its id and number and may still carry a code of what it met after the
  // commit (a posting refusal, an EET registration left to repeat, an export that failed: 201
  // with the error's text, also handed to the host's error handling).
  // False: nothing of it is stored; `result()` holds the refusal's code, text and item line,
  // and -1 as id and number.
  // Raises an Error for a run-time fault before the document is stored, and for a fault of the
  // fiscal device after it (the document then stands, and its numbers are in `result()`).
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
  std::optional<std::vector<CashRowEntry>> dej_sum(std::optional<Int> nId_aplikace, std::optional<Text> cKalkul,
                                                   std::optional<Int> nOperace = {}, std::optional<Date> dDatumOd = {},
                                                   std::optional<Date> dDatumDo = {}) {
    return dilna::dej_sum(context_, state, nId_aplikace, std::move(cKalkul), nOperace, dDatumOd, dDatumDo);
  }
  bool dej_zustatky_pok() { return dilna::dej_zustatky_pok(context_, state); }
  Text nastav_cas(const std::optional<LocalTime>& ldatime = {}) const {
    return dilna::nastav_cas(context_.clock, ldatime);
  }
};

}  // namespace dilna
