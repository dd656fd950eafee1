/*
 * Writes the parts of the document and history XML that do not come from the invoice's own rows.
 * job_order_of first copies the object's inputs into a JobOrder, and the writers then read only
 * that copy, the host's company card and the export inputs. write_job_order_block serves the
 * document layouts, while write_history_tail serves the history and calls write_supplier itself.
 * The writers append to the parent element they are given, so the order of the calls is the order
 * of the elements in the file.
 */
#include "accounting/exports/xml/job_order.h"

#include "accounting/exports/xml/frame.h"
#include "base/error.h"
#include "base/text.h"
#include "host/context.h"

namespace dilna::document_xml {

// Missing texts, the two plain dates and the deposits become empty values or zero here, so the
// writers need not ask for them. _zak_pred_dat, _popis_vozu and the ids stay optional, because the
// writers treat a missing one differently from a present one.
JobOrder job_order_of(const SharedDocumentInputs& in) {
  return {._id_vozu = in._id_vozu,
          ._id_ws_partnera = in._id_ws_partnera,
          ._stav_km = in._stav_km,
          ._typ_vozu = in._typ_vozu.value_or(Text{}),
          ._obj_vozu = in._obj_vozu.value_or(Text{}),
          ._schval_cis = in._schval_cis.value_or(Text{}),
          ._pristavil = in._pristavil.value_or(Text{}),
          ._fleet_cislo = in._fleet_cislo.value_or(Text{}),
          ._dat_prijat = in._dat_prijat.value_or(Date{}),
          ._dat_uzav = in._dat_uzav.value_or(Date{}),
          ._zak_pred_dat = in._zak_pred_dat,
          ._zalohy_cel = in._zalohy_cel.value_or(Decimal(0)),
          ._zak_prijal = in._zak_prijal,
          ._zak_uzav = in._zak_uzav,
          ._zak_pred_cena = in._zak_pred_cena,
          ._zak_text = in._zak_text,
          ._kalkul_vz_old = in._kalkul_vz_old,
          ._popis_vozu = in._popis_vozu,
          .iflags = in.iflags,
          ._gdpr_povolit = in._gdpr_povolit};
}

void write_job_order_block(io::xml::Element parent, const JobOrder& job, const ExportInputs& e, bool every_element) {
  // One rule decides for the whole block: with every_element a value is always written, otherwise
  // only when is_empty says it holds something. The predicted date, the host's nodes and the
  // partner id below do not follow it.
  const auto add = [&](std::string_view name, Form form, const Value& value, int decimals = 0) {
    add_element(parent, name, form, value, decimals, every_element || !is_empty(value));
  };
  add("Id_Vozu", Form::integer, Value(job._id_vozu.value_or(0)));
  add("Typ_Vozu", Form::text, job._typ_vozu);
  add("Stav_Km", Form::integer, Value(job._stav_km.value_or(0)));
  add("Obj_Vozu", Form::text, job._obj_vozu);
  add("Schval_Cis", Form::text, job._schval_cis);
  add("Dat_Prijat", Form::date, job._dat_prijat);
  add("Dat_Uzav", Form::date, job._dat_uzav);
  add("Zak_Prijal", Form::text, job._zak_prijal);
  add("Zak_Uzav", Form::text, job._zak_uzav);
  add("Pristavil", Form::text, job._pristavil);
  add("Zalohy_Cel", Form::number, job._zalohy_cel, 2);
  // The same value goes out under two names: Fleet_Cislo when every element is written, CFS
  // otherwise.
  add(every_element ? "Fleet_Cislo" : "CFS", Form::text, job._fleet_cislo);
  add("Predbezna_Cena", Form::text, job._zak_pred_cena);
  // 1.006 writes the element without content when the property holds no date.
  if (job._zak_pred_dat)
    add("Predbezny_Datum", Form::date, *job._zak_pred_dat);
  else if (every_element)
    parent.add("Predbezny_Datum");
  add("Zak_Text", Form::text, job._zak_text);
  // The host's nodes go between Zak_Text and the partner id, in both layouts.
  copy_host_nodes(parent, e._head_other);
  // Zero and a missing id are treated alike and leave the element out, even when every_element is
  // set.
  if (const Int partner = job._id_ws_partnera.value_or(0); partner != 0)
    parent.add("Id_Ws_Partnera", std::to_string(partner));
}

// Every element is written, with empty content when the card has no value. The company's own data
// come from the card, the street and town from the address it returns.
void write_supplier(io::xml::Element parent, const Context& context, bool with_contact_person) {
  const CompanyCard& company = context.goTC.oFirma;
  const CardAddress& a = company.address();
  io::xml::Element d = parent.add("Dodavatel");
  d.add("Pf", std::to_string(company.f_pf));
  // The name in the address comes first; when it is blank after trimming, the company's general
  // name stands in, so an address without a name still identifies the issuer.
  d.add("Firma1", text::trim(a.za_firma1).empty() ? text::trim(company.f_nazev) : text::trim(a.za_firma1));
  d.add("Firma2", text::trim(a.za_firma2));
  d.add("Ulice1", text::trim(a.za_ulice1));
  d.add("Ulice2", text::trim(a.za_ulice2));
  d.add("Psc", text::trim(a.za_psc));
  d.add("Misto", text::trim(a.za_misto));
  d.add("Ico", text::trim(company.f_ico));
  d.add("Dic", text::trim(company.f_dic));
  // The card's first contact person; a card without one, or a history without permission,
  // still carries the five elements, empty.
  static const CardContact nobody;
  const CardContact& person = with_contact_person && !company.contacts.empty() ? company.contacts.front() : nobody;
  d.add("Prijmeni", text::trim(person.zk_prijmeni));
  d.add("Jmeno1", text::trim(person.zk_jmeno1));
  d.add("Jmeno2", text::trim(person.zk_jmeno2));
  d.add("Titul1", text::trim(person.zk_titul1));
  d.add("Titul2", text::trim(person.zk_titul2));
}

namespace {

// A vehicle card member's text: numbers with two decimals, dates after 1900, true as "T".
std::optional<Text> card_member_text(const Value& v) {
  // The comparison is strict: 1 January 1900 itself gives no text, 2 January 1900 does.
  const Date first_day = Date::ymd(1900, 1, 1);
  // Runs before the type tests, so an empty value of whatever type gives no element.
  if (is_empty(v)) return std::nullopt;
  if (v.is<Text>()) return text::trim(v.get<Text>());
  if (v.is<Int>() || v.is<Decimal>()) return form_text(Form::number, v, 2);
  if (const Date* d = v.get_if<Date>()) return *d > first_day ? std::optional<Text>(d->dmy()) : std::nullopt;
  if (const DateTime* t = v.get_if<DateTime>()) {
    if (t->date() <= first_day) return std::nullopt;
    return t->dmy();
  }
  // The value is not read again: a bool that is_empty counts as empty has already left above.
  if (v.is<bool>()) return Text("T");
  return std::nullopt;
}

}  // namespace

// Raises Error, so code after this call may dereference exports.vehicles.
void require_vehicle_module(const ExportInputs& exports) {
  if (exports.vehicles == nullptr) fail(error_number::general, "VehicleModule není k dispozici");
}

void write_history_tail(io::xml::Element parent, const Context& context, const JobOrder& job,
                        const ExportInputs& exports) {
  write_supplier(parent, context, job._gdpr_povolit);  // rule P2
  parent.add("Iflags", std::to_string(job.iflags));
  // Each set bit from 0 to 30 gets an element of its own. With iflags 5 the file carries Iflags
  // with 5, then Iflags0 and Iflags2 with 1 each; clear bits leave no element.
  for (int bit = 0; bit <= 30; ++bit)
    if (job.iflags & (Int{1} << bit)) parent.add("Iflags" + std::to_string(bit), "1");
  // A description that is present but blank still gives an empty element; only a missing one gives
  // none.
  if (job._popis_vozu) parent.add("Popis_Vozu", text::trim(*job._popis_vozu));
  // Without a vehicle id above zero the card is neither asked for nor written, and the module is
  // not needed here.
  if (job._id_vozu.value_or(0) > 0) {
    require_vehicle_module(exports);
    io::xml::Element vehicle = parent.add("Vozidlo");
    for (const auto& [member, value] : exports.vehicles->card(*job._id_vozu)) {
      // The member name is compared trimmed and in capitals, but written as the card gives it.
      if (text::upper(text::trim(member)) == "V_Z_HLEDAT") continue;
      if (std::optional<Text> t = card_member_text(value)) vehicle.add(member, *t);
    }
  }
  parent.add("Narod_Spec", std::to_string(context.goTC.iNarodSpec));
}

}  // namespace dilna::document_xml
