#pragma once
// What the document and history XML carry beside the document: the job-order values that the
// caller put into the object, the host's nodes, the issuing company, and the history's flags,
// vehicle card and national variant.
#include <optional>

#include "accounting/exports/isdoc/export_inputs.h"
#include "accounting/foundation/document_state.h"
#include "io/xml.h"

namespace dilna {
struct Context;
}

namespace dilna::document_xml {

// The job-order and vehicle values of the document object that the XML carries.
struct JobOrder {
  std::optional<Int> _id_vozu, _id_ws_partnera, _stav_km;
  Text _typ_vozu, _obj_vozu, _schval_cis, _pristavil, _fleet_cislo;
  Date _dat_prijat, _dat_uzav;
  std::optional<Date> _zak_pred_dat;  // none: the property holds no date
  Decimal _zalohy_cel;
  Text _zak_prijal, _zak_uzav, _zak_pred_cena, _zak_text, _kalkul_vz_old;
  std::optional<Text> _popis_vozu;
  Int iflags = 0;
  bool _gdpr_povolit = false;
};

// The document object's own properties, among the inputs that every document kind shares.
JobOrder job_order_of(const SharedDocumentInputs& in);

// `Id_Vozu` to `Zak_Text`, the host's nodes and `Id_Ws_Partnera`. With `every_element` (1.006)
// each is written also when empty, the fleet number as `Fleet_Cislo`; the partner id only when
// it is not zero.
void write_job_order_block(io::xml::Element parent, const JobOrder& job, const ExportInputs& exports,
                           bool every_element);
// `Dodavatel`: the issuing company of the host's company card, with its contact person when
// `with_contact_person` (the history writes the person only with the object's permission).
void write_supplier(io::xml::Element parent, const Context& context, bool with_contact_person);
// The history's `Dodavatel`, `Iflags` with one element per set bit, `Popis_Vozu`, the vehicle
// card `Vozidlo` (raises Error without the vehicle module) and `Narod_Spec`.
void write_history_tail(io::xml::Element parent, const Context& context, const JobOrder& job,
                        const ExportInputs& exports);
// The vehicle module is needed by every history export, also without a vehicle.
void require_vehicle_module(const ExportInputs& exports);

}  // namespace dilna::document_xml
