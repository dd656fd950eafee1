/*
 * Turns stored records into the plain header and row values that posting works with, and writes
 * back the few values that posting may change. Both header readers first take the fields that the
 * tables name alike and then add those of their own table. Rows keep the record they came from,
 * because a later write needs it. The setters for the tax date, plant, centre and pairing symbol
 * change the value in memory and the stored record together, so later steps read the same value
 * from either.
 */
#include "accounting/posting/posted_document.h"

#include <utility>

#include "base/text.h"
#include "schema/cash.h"
#include "schema/invoices.h"
#include "tables/table.h"

namespace dilna {

namespace {
std::string trimmed(const Row& row, const Field<Text>& field) { return text::trim(row[field]); }

// The fields that an invoice (fi_hlav), an internal document (cfi_hlav) and a cash document
// (fi_plat) name alike; rows are read by field name, so the invoice's handles serve all three.
DocumentHeader read_common_header(const Row& r, DocumentClass kind) {
  using namespace fi_hlav;
  DocumentHeader h;
  h.kind = kind;
  h.subsystem = trimmed(r, subsystem);
  h.ucet = trimmed(r, ucet);
  h.dan_udaj = trimmed(r, dan_udaj);
  h.mena = trimmed(r, mena);
  h.kurz = r[kurz];
  h.jednotka = r[jednotka];
  h.cast_cel = r[cast_cel];
  h.cast_dane = r[cast_dane];
  h.cast_kc_z = r[cast_kc_z];
  h.dat_ucto = r[dat_ucto];
  h.dat_dane = r[dat_dane];
  h.id_organ = r[id_organ];
  h.externi = r[externi];
  return h;
}

}  // namespace

// A cfi_hlav record read here also gets the kind invoice; post_document takes its steps from its
// own argument, not from this field. Cash fields such as druh_platby keep their defaults, so
// receipt() is false on the result.
DocumentHeader read_invoice_header(const Row& r) {
  using namespace fi_hlav;
  DocumentHeader h = read_common_header(r, DocumentClass::invoice);
  h.id = r[id_fak];
  h.number = trimmed(r, cis_fak);
  h.evc = trimmed(r, evc_fak);
  h.typ_fak = trimmed(r, typ_fak);
  h.vin_kod = trimmed(r, vin_kod);
  h.spz_kod = trimmed(r, spz_kod);
  h.naz_organ1 = trimmed(r, naz_organ1);
  h.zavod = trimmed(r, zavod);
  h.stredisko = trimmed(r, stredisko);
  h.zakazka = trimmed(r, zakazka);
  h.druh_fak = trimmed(r, druh_fak);
  h.cast_sum = r[cast_sum];
  h.dat_zd_pl = r[dat_zd_pl];
  h.dat_pr_od = r[dat_pr_od];
  return h;
}

DocumentHeader read_cash_header(const Row& r) {
  using namespace fi_plat;
  DocumentHeader h = read_common_header(r, DocumentClass::cash);
  h.id = r[id_doklad];
  h.number = trimmed(r, cis_doklad);
  h.evc = trimmed(r, evc_dok);
  h.datum = r[datum];
  h.druh_platby = trimmed(r, druh_platby);
  h.ucel = trimmed(r, ucel);
  h.kurz_ban = r[kurz_ban];
  h.varib_sym = trimmed(r, varib_sym);
  h.cis_radek = r[cis_radek];
  return h;
}

DocumentRow read_row(Row r) {
  using namespace fi_radky;
  DocumentRow d;
  d.id_radek = r[id_radek];
  d.cis_radku = r[cis_radku];
  d.druh_radku = trimmed(r, druh_radku);
  d.druh_rad = r[druh_rad];
  d.id_apl = r[id_apl];
  d.pol_text = trimmed(r, pol_text);
  d.ucet_pol = trimmed(r, ucet_pol);
  d.ucet_dph = trimmed(r, ucet_dph);
  d.ucet_pom = trimmed(r, ucet_pom);
  d.dph_kod = trimmed(r, dph_kod);
  d.dph_proc = r[dph_proc];
  d.cast_b_d = r[cast_b_d];
  d.cast_dph = r[cast_dph];
  d.cast_kc = r[cast_kc];
  d.cast_cm = r[cast_cm];
  d.zavod = trimmed(r, zavod);
  d.stredisko = trimmed(r, stredisko);
  d.zakazka = trimmed(r, zakazka);
  d.kalkul_vz = trimmed(r, kalkul_vz);
  d.parov_sym = trimmed(r, parov_sym);
  d.parov_dat = r[parov_dat];
  d.v_id = r[v_id];
  // Must stay the last read: the record is moved away here, and the fields above come from it.
  d.stored = std::move(r);
  return d;
}

// Takes the records by value so that each can be moved into its row; their order is kept, and an
// empty list gives an empty one.
std::vector<DocumentRow> read_rows(std::vector<Row> rows) {
  std::vector<DocumentRow> out;
  out.reserve(rows.size());
  for (Row& r : rows) out.push_back(read_row(std::move(r)));
  return out;
}

void PostedDocument::set_tax_date(const Date& date) {
  header.dat_dane = date;
  headers.set(header_row, fi_hlav::dat_dane, date);  // the same name in fi_plat and cfi_hlav
}

// The header value has no copy of this flag, so only the record changes.
void PostedDocument::set_posted(bool posted) { headers.set(header_row, fi_hlav::zauctovano, posted); }

// The row must belong to this document, since its record is written through row_table.
void PostedDocument::set_row_plant(DocumentRow& row, const std::string& plant) {
  row.zavod = plant;
  row_table.set(row.stored, fi_radky::zavod, plant);
}

void PostedDocument::set_row_centre(DocumentRow& row, const std::string& centre) {
  row.stredisko = centre;
  row_table.set(row.stored, fi_radky::stredisko, centre);
}

void PostedDocument::set_row_pairing(DocumentRow& row, const std::string& symbol) {
  row.parov_sym = symbol;
  row_table.set(row.stored, fi_radky::parov_sym, symbol);
}

}  // namespace dilna
