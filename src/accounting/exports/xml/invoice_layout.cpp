// The invoice's element list: one list of header and row elements for the four layouts, and a
// table of where they differ.
#include "accounting/exports/xml/invoice_layout.h"

#include <fmt/format.h>

#include <algorithm>
#include <span>

#include "accounting/exports/isdoc/export_tables.h"
#include "accounting/exports/isdoc/isdoc_export.h"
#include "accounting/exports/xml/customer_email.h"
#include "accounting/exports/xml/frame.h"
#include "accounting/exports/xml/job_order.h"
#include "accounting/foundation/folders.h"
#include "accounting/foundation/result_codes.h"
#include "accounting/foundation/table_session.h"
#include "base/codepage.h"
#include "base/error.h"
#include "base/text.h"
#include "host/context.h"
#include "io/files.h"
#include "io/paths.h"
#include "schema/cash.h"
#include "schema/invoices.h"
#include "schema/ledger.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna::invoice_layout {

namespace {

using document_xml::Form;
using document_xml::Written;

bool is_history(Version v) { return v == Version::h2010 || v == Version::h2008; }

// What one row element can draw on. It holds references and lives only for the write_row call it
// is built for. The item is null when the document has more written rows than item lines, so each
// use must test it.
struct RowSources {
  const Sources& document;
  const Row& row;
  const InvoiceLine* item;  // the item line paired by position, when there is one
};

// One header element and where its value comes from. The field is needed even when a property
// gives the value, because header_rule, privacy_hides and the place of Email recognise an element
// by its field's address, not by its name.
struct HeaderElement {
  std::string_view name;
  const FieldInfo* field;  // of the header; never null
  Form form;
  Written written;
  int decimals = 0;
  Value (*property)(const Sources&) = nullptr;  // the value, where the field's is not
};

// One row element. A null field also keeps the element out of the field-based rules in write_row:
// it can be neither hidden by the pairing exception nor given the histories' amount rule.
struct RowElement {
  std::string_view name;
  const FieldInfo* field;  // of the row; null when `value` gives the value, which is then never null
  Form form;
  Written written;
  int decimals = 0;
  Value (*value)(const RowSources&) = nullptr;
};

// Header elements 1 to 115, in their order.
constexpr HeaderElement header_elements[] = {
    {"Id_Fak", &fi_hlav::id_fak, Form::integer, Written::always},
    {"Dat_Ucto", &fi_hlav::dat_ucto, Form::date, Written::always},
    {"Dat_Dane", &fi_hlav::dat_dane, Form::date, Written::always},
    {"Subsystem", &fi_hlav::subsystem, Form::text, Written::always},
    {"Cis_Fak", &fi_hlav::cis_fak, Form::text, Written::always},
    {"Druh_Fak", &fi_hlav::druh_fak, Form::text, Written::always},
    {"Typ_Fak", &fi_hlav::typ_fak, Form::text, Written::always},
    {"Id_Organ", &fi_hlav::id_organ, Form::integer, Written::always},
    {"Ico_Organ", &fi_hlav::ico_organ, Form::text, Written::not_empty},
    {"Dic_Organ", &fi_hlav::dic_organ, Form::text, Written::not_empty},
    {"Naz_Organ1", &fi_hlav::naz_organ1, Form::text, Written::not_empty},
    {"Naz_Organ2", &fi_hlav::naz_organ2, Form::text, Written::not_empty},
    {"Ulice1", &fi_hlav::ulice1, Form::text, Written::not_empty},
    {"Ulice2", &fi_hlav::ulice2, Form::text, Written::not_empty},
    {"Psc", &fi_hlav::psc, Form::text, Written::not_empty},
    {"Misto", &fi_hlav::misto, Form::text, Written::not_empty},
    {"Stat", &fi_hlav::stat, Form::text, Written::not_empty},
    {"Id_Organk", &fi_hlav::id_organk, Form::integer, Written::always},
    {"Ico_Organk", &fi_hlav::ico_organk, Form::text, Written::not_empty},
    {"Dic_Organk", &fi_hlav::dic_organk, Form::text, Written::not_empty},
    {"K_Organ1", &fi_hlav::k_organ1, Form::text, Written::not_empty},
    {"K_Organ2", &fi_hlav::k_organ2, Form::text, Written::not_empty},
    {"K_Ulice1", &fi_hlav::k_ulice1, Form::text, Written::not_empty},
    {"K_Ulice2", &fi_hlav::k_ulice2, Form::text, Written::not_empty},
    {"K_Psc", &fi_hlav::k_psc, Form::text, Written::not_empty},
    {"K_Misto", &fi_hlav::k_misto, Form::text, Written::not_empty},
    {"K_Stat", &fi_hlav::k_stat, Form::text, Written::not_empty},
    {"Fyz_Osoba", &fi_hlav::fyz_osoba, Form::integer, Written::always},
    {"Id_Konecny", &fi_hlav::id_konecny, Form::integer, Written::always},
    {"Id_Registr", &fi_hlav::id_registr, Form::integer, Written::always},
    {"Id_Postovni", &fi_hlav::id_postovn, Form::integer, Written::always},
    {"Varib_Sym", &fi_hlav::varib_sym, Form::text, Written::always},
    {"Objednavka", &fi_hlav::objednavka, Form::text, Written::not_empty},
    {"Konst_Sym", &fi_hlav::konst_sym, Form::text, Written::not_empty},
    {"Spec_Sym", &fi_hlav::spec_sym, Form::text, Written::always},
    {"Cis_U_Plat", &fi_hlav::cis_u_plat, Form::text, Written::not_empty},
    {"Smer_K_Ban", &fi_hlav::smer_k_ban, Form::text, Written::not_empty},
    {"Banka", &fi_hlav::banka, Form::text, Written::not_empty},
    {"Zp_Platby", &fi_hlav::zp_platby, Form::text, Written::not_empty},
    {"Zp_Doprav", &fi_hlav::zp_doprav, Form::text, Written::not_empty},
    {"Dan_Udaj", &fi_hlav::dan_udaj, Form::text, Written::not_empty},
    {"Mena", &fi_hlav::mena, Form::text, Written::not_empty},
    {"Kurz", &fi_hlav::kurz, Form::number, Written::not_empty, 4},
    {"Kurz_Vyst", &fi_hlav::kurz_vyst, Form::number, Written::not_empty, 4},
    {"Jednotka", &fi_hlav::jednotka, Form::integer, Written::not_empty},
    {"Druh_Za_Fa", &fi_hlav::druh_za_fa, Form::integer, Written::not_empty},
    {"Cast_Cel", &fi_hlav::cast_cel, Form::number, Written::always, 2},
    {"Cast_Dane", &fi_hlav::cast_dane, Form::number, Written::always, 2},
    {"Cast_Sum", &fi_hlav::cast_sum, Form::number, Written::always, 2,
     [](const Sources& s) {
       // The internal document's cursor leaves cast_sum empty: its sum is the two amounts.
       if (s.version != Version::h2008) return s.header.value(fi_hlav::cast_sum.name);
       // Amounts of 100 and 21 are written as "121,00". Cast_Sum is written in every layout, so
       // the cursor's empty field would otherwise appear in the file as "0,00".
       return Value(s.header[fi_hlav::cast_cel] + s.header[fi_hlav::cast_dane]);
     }},
    {"Cast_Kc_Z", &fi_hlav::cast_kc_z, Form::number, Written::not_empty, 2},
    {"Dph_Proc", &fi_hlav::dph_proc, Form::number, Written::not_empty, 2},
    {"Dph_Vyp", &fi_hlav::dph_vyp, Form::integer, Written::not_empty},
    {"Dph_Dovoz", &fi_hlav::dph_dovoz, Form::integer, Written::not_empty},
    {"Zaok", &fi_hlav::zaok, Form::integer, Written::always},
    {"Ucet", &fi_hlav::ucet, Form::text, Written::not_empty},
    {"Zavod", &fi_hlav::zavod, Form::text, Written::not_empty},
    {"Stredisko", &fi_hlav::stredisko, Form::text, Written::not_empty},
    {"Dat_Pr_Od", &fi_hlav::dat_pr_od, Form::date, Written::always},
    {"Dat_Zd_Pl", &fi_hlav::dat_zd_pl, Form::date, Written::not_empty},
    {"Dat_Splat", &fi_hlav::dat_splat, Form::date, Written::not_empty},
    {"Sparovano", &fi_hlav::sparovano, Form::text, Written::always},
    {"Proc_Penal", &fi_hlav::proc_penal, Form::number, Written::not_empty, 3},
    {"Poc_Priloh", &fi_hlav::poc_priloh, Form::integer, Written::not_empty},
    {"Dod_List", &fi_hlav::dod_list, Form::integer, Written::not_empty},
    {"Poznamka", &fi_hlav::poznamka, Form::text, Written::not_empty},
    {"Penale_Dat", &fi_hlav::penale_dat, Form::date, Written::not_empty},
    {"Upominka", &fi_hlav::upominka, Form::integer, Written::not_empty},
    {"Vin_Kod", &fi_hlav::vin_kod, Form::text, Written::not_empty},
    {"Spz_Kod", &fi_hlav::spz_kod, Form::text, Written::not_empty},
    {"Zakazka", &fi_hlav::zakazka, Form::text, Written::not_empty},
    {"Ucet_Pred", &fi_hlav::ucet_pred, Form::text, Written::not_empty},
    {"Dph_Zak_Z", &fi_hlav::dph_zak_z, Form::number, Written::not_empty, 2},
    {"Dph_Sni_Z", &fi_hlav::dph_sni_z, Form::number, Written::not_empty, 2},
    {"Dph_Zvl_Z", &fi_hlav::dph_zvl_z, Form::number, Written::when_in_table, 2},
    {"Dph_Bez_Z", &fi_hlav::dph_bez_z, Form::number, Written::not_empty, 2},
    {"Dph_Zak_D", &fi_hlav::dph_zak_d, Form::number, Written::not_empty, 2},
    {"Dph_Sni_D", &fi_hlav::dph_sni_d, Form::number, Written::not_empty, 2},
    {"Dph_Zvl_D", &fi_hlav::dph_zvl_d, Form::number, Written::when_in_table, 2},
    {"Uhrazeno", &fi_hlav::uhrazeno, Form::number, Written::not_empty, 2},
    {"Dat_Uhrady", &fi_hlav::dat_uhrady, Form::date, Written::not_empty},
    {"Platba", &fi_hlav::platba, Form::text, Written::not_empty},
    {"Odeslano", &fi_hlav::odeslano, Form::integer, Written::not_empty},
    {"Leasing", &fi_hlav::leasing, Form::integer, Written::not_empty},
    {"Export", &fi_hlav::export_, Form::integer, Written::not_empty},
    {"Vystavil", &fi_hlav::vystavil, Form::text, Written::not_empty},
    {"Externi", &fi_hlav::externi, Form::logical, Written::not_empty},
    {"Memo_1", &fi_hlav::memo_1, Form::text, Written::not_empty},
    {"Memo_2", &fi_hlav::memo_2, Form::text, Written::not_empty},
    {"Memo_3", &fi_hlav::memo_3, Form::text, Written::not_empty},
    {"Uzi_Id", &fi_hlav::uzi_id, Form::integer, Written::not_empty},
    {"Uzi_Id_O", &fi_hlav::uzi_id_o, Form::integer, Written::not_empty},
    {"Uzi_Dat", &fi_hlav::uzi_dat, Form::date, Written::not_empty},
    {"Uzi_Dat_O", &fi_hlav::uzi_dat_o, Form::date, Written::not_empty},
    {"Zauctovano", &fi_hlav::zauctovano, Form::logical, Written::always},
    {"Stornovano", &fi_hlav::stornovano, Form::logical, Written::always},
    {"Storno_Id", &fi_hlav::storno_id, Form::integer, Written::not_empty},
    {"Storno_Dr", &fi_hlav::storno_dr, Form::integer, Written::not_empty},
    {"Storno_Text", &fi_hlav::storno_text, Form::text, Written::not_empty, 0,
     [](const Sources& s) {
       // The internal document's cursor has this text under a field name of its own, so the lookup
       // by name depends on the layout; the element's name stays the same.
       return s.header.value(s.version == Version::h2008 ? cfi_hlav::storno_tex.name : fi_hlav::storno_text.name);
     }},
    {"Id_Zap", &fi_hlav::id_zap, Form::integer, Written::not_empty},
    {"Id_Prikaz", &fi_hlav::id_prikaz, Form::integer, Written::not_empty},
    {"Vyber", &fi_hlav::vyber, Form::integer, Written::not_empty},
};

bool pairing_hidden(const RowSources& s) {
  return document_xml::pairing_hidden(s.document.context, s.document.exports.pairing_exception_works_id,
                                      s.row[fi_radky::parov_sym], s.row[fi_radky::zakazka]);
}

// The row's own id wins when it is above zero, then the paired item's, then 0. A 0 counts as
// empty, so the element is left out, except in 1.006, which writes "0".
Value stock_item_id(const RowSources& s) {
  if (const Int id = s.row[fi_radky::id_poloz_skl]; id > 0) return id;
  return s.item && s.item->id_skl_pol ? Value(*s.item->id_skl_pol) : Value(Int{0});
}

// A row without a costing mark takes the one of the job order, so the element is missing only when
// both are blank; 1.006 then writes it empty.
Value costing_mark(const RowSources& s) {
  const Text mark = text::trim(s.row[fi_radky::kalkul_vz]);
  return mark.empty() ? Value(text::trim(s.document.job._kalkul_vz_old)) : Value(mark);
}

// A code present on the item wins even when it is blank: the result is then empty and pol_cislo is
// not tried. The row's pol_cislo serves only when there is no item or the item has no code.
Value item_code(const RowSources& s) {
  if (s.item && s.item->kod_poloz) return text::trim(*s.item->kod_poloz);
  return text::trim(s.row[fi_radky::pol_cislo]);
}

// Row elements in the order in which they are written. write_row treats every rule but always as
// not_empty, so when_in_table would not check for the column here. The amounts marked always lose
// that in the histories through not_empty_in_history.
constexpr RowElement row_elements[] = {
    {"Id_Radek", &fi_radky::id_radek, Form::integer, Written::always},
    {"Id_Fak", &fi_radky::id_fak, Form::integer, Written::always},
    {"Subsystem", &fi_radky::subsystem, Form::text, Written::always},
    {"Dat_Ucto", &fi_radky::dat_ucto, Form::date, Written::always},
    {"Cis_Fak", &fi_radky::cis_fak, Form::text, Written::always},
    {"Druh_Fak", &fi_radky::druh_fak, Form::text, Written::always},
    {"Cis_Radku", &fi_radky::cis_radku, Form::integer, Written::always},
    {"Druh_Radku", &fi_radky::druh_radku, Form::text, Written::always},
    {"Pol_Cislo", &fi_radky::pol_cislo, Form::text, Written::not_empty},
    {"Pol_Text", &fi_radky::pol_text, Form::text, Written::not_empty},
    {"Mnozstvi", &fi_radky::mnozstvi, Form::number, Written::always, 4},
    {"Tj", &fi_radky::tj, Form::text, Written::not_empty},
    {"Cena_Jed", &fi_radky::cena_jed, Form::number, Written::always, 4},
    {"Cast_B_D", &fi_radky::cast_b_d, Form::number, Written::always, 4},
    {"Dph_Proc", &fi_radky::dph_proc, Form::number, Written::always, 4},
    {"Cast_Kc", &fi_radky::cast_kc, Form::number, Written::always, 4},
    {"Cast_Dph", &fi_radky::cast_dph, Form::number, Written::always, 4},
    {"Cast_Cm", &fi_radky::cast_cm, Form::number, Written::not_empty, 4},
    {"Zavod", &fi_radky::zavod, Form::text, Written::not_empty},
    {"Stredisko", &fi_radky::stredisko, Form::text, Written::not_empty},
    {"Ucet_Pol", &fi_radky::ucet_pol, Form::text, Written::not_empty},
    {"Ucet_Dph", &fi_radky::ucet_dph, Form::text, Written::not_empty},
    {"Ucet_Pom", &fi_radky::ucet_pom, Form::text, Written::not_empty},
    {"Dph_Kod", &fi_radky::dph_kod, Form::text, Written::not_empty},
    {"Zakazka", &fi_radky::zakazka, Form::text, Written::not_empty},
    {"Kalkul_Vz", nullptr, Form::text, Written::not_empty, 0, costing_mark},
    {"Druh_Rad", &fi_radky::druh_rad, Form::integer, Written::not_empty},
    {"Id_Apl", &fi_radky::id_apl, Form::integer, Written::not_empty},
    {"Kurz", &fi_radky::kurz, Form::number, Written::not_empty, 4},
    {"Sklad", &fi_radky::sklad, Form::integer, Written::not_empty},
    {"Id_Skl_Pol", nullptr, Form::integer, Written::not_empty, 0, stock_item_id},
    {"Exter_Dok", nullptr, Form::text, Written::not_empty, 0,
     [](const RowSources& s) { return Value(s.item && s.item->exter_dok ? text::trim(*s.item->exter_dok) : Text{}); }},
    {"Parov_Sym", &fi_radky::parov_sym, Form::text, Written::not_empty},
    {"Parov_Dat", &fi_radky::parov_dat, Form::date, Written::not_empty},
    {"Kod_Poloz", nullptr, Form::text, Written::not_empty, 0, item_code},
    {"Sleva", nullptr, Form::number, Written::not_empty, 2,
     [](const RowSources& s) { return s.item && s.item->sleva ? Value(*s.item->sleva) : Value(Decimal(0)); }},
};

// Where the layouts depart from the 2.002 rule of an element: the element left out, or a rule
// of its own.
struct Rule {
  bool present = true;
  std::optional<Written> written;  // nothing: the element's own
};

// The fields of the header that the invoice's history writes whatever their value.
constexpr const FieldInfo* always_in_invoice_history[] = {
    &fi_hlav::konst_sym, &fi_hlav::spec_sym,  &fi_hlav::cis_u_plat, &fi_hlav::smer_k_ban,
    &fi_hlav::banka,     &fi_hlav::zp_platby, &fi_hlav::mena};

// Compares addresses, so a list must name the very objects that the element table points to; a
// field of the same name from another schema does not match. The null test serves row elements
// that have only a value function.
bool is_one_of(const FieldInfo* field, std::span<const FieldInfo* const> fields) {
  return field != nullptr && std::find(fields.begin(), fields.end(), field) != fields.end();
}

// The first match decides, so the elements left out must be tested before the blanket rule of
// 1.006; otherwise that layout would write Spec_Sym too.
Rule header_rule(Version v, const HeaderElement& e) {
  if (e.field == &fi_hlav::spec_sym && v != Version::h2010) return {.present = false};
  if (e.field == &fi_hlav::kurz_vyst && v == Version::h2008) return {.present = false};
  // 1.006 writes every element but the partner id.
  if (v == Version::v1006) return {.written = Written::always};
  // A blank Mena, for example, gives an empty element in 2.010 and none in 2.002 or 2.008.
  if (v == Version::h2010 && is_one_of(e.field, always_in_invoice_history)) return {.written = Written::always};
  return {};
}

// Rule P1: the customer's name and address lines of the history carry their text only when the
// object or the site allows it; a filled line is otherwise written empty.
bool privacy_hides(const Sources& s, const HeaderElement& e) {
  // An element is covered only if its field stands here; a new address line must be added both to
  // header_elements and to this list.
  static constexpr const FieldInfo* lines[] = {&fi_hlav::naz_organ1, &fi_hlav::naz_organ2, &fi_hlav::ulice1,
                                               &fi_hlav::ulice2,     &fi_hlav::psc,        &fi_hlav::misto,
                                               &fi_hlav::stat};
  if (!is_history(s.version) || document_xml::full_address_allowed(s.context, s.job._gdpr_povolit)) return false;
  return is_one_of(e.field, lines);
}

// Writes the header elements into the parent, then the blocks that follow them. For each element
// the layout's rule comes first, then the value, then the decision to write, then the privacy
// rule, which only ever blanks an element already due to be written.
void write_header(io::xml::Element parent, const Sources& s, const Text& email) {
  const Version version = s.version;
  for (const HeaderElement& e : header_elements) {
    const Rule rule = header_rule(version, e);
    if (!rule.present) continue;
    const Written written = rule.written.value_or(e.written);
    const Value value = e.property ? e.property(s) : s.header.value(e.field->name);
    bool write = written == Written::always || !document_xml::is_empty(value);
    // Older data lack the special-rate columns: 2.002 and the histories leave them out, 1.006
    // writes them as zero.
    if (e.written == Written::when_in_table && version != Version::v1006 && !s.header.has(*e.field)) write = false;
    // An empty customer line stays left out in the histories, and only a filled one becomes an
    // empty element: a hidden Ulice2 with text gives an empty Ulice2, while a blank Ulice2 gives
    // no element.
    if (write && privacy_hides(s, e))
      parent.add(e.name);
    else
      document_xml::add_element(parent, e.name, e.form, value, e.decimals, write);
    // Email has no field and so no entry in the list; it is placed by hanging on Stat, which 1.006
    // always writes. Moving Stat in the list moves Email with it.
    if (version == Version::v1006 && e.field == &fi_hlav::stat) parent.add("Email", email);
  }
  // The job order block comes in every layout, the supplier only in 2.002 and the history tail
  // only in 2.010 and 2.008. The flag tells the block whether it is writing 1.006.
  document_xml::write_job_order_block(parent, s.job, s.exports, version == Version::v1006);
  if (version == Version::v2002) document_xml::write_supplier(parent, s.context, true);
  if (is_history(version)) document_xml::write_history_tail(parent, s.context, s.job, s.exports);
}

// The item quantity of the paired line's value object, when it has one other than zero.
std::optional<Decimal> item_quantity(const RowSources& rs) {
  // Nothing outside 2.010, so in the other layouts write_row keeps the row's own quantity and unit
  // price.
  if (rs.document.version != Version::h2010 || !rs.item || !rs.item->object) return std::nullopt;
  const std::optional<Decimal>& q = rs.item->object->polozka_mnozstvi;
  // Zero counts as no quantity, because write_row divides by it.
  if (!q || q->is_zero()) return std::nullopt;
  return q;
}

// The row amounts that the histories leave out when they are empty, and the pairing that the
// pairing exception hides.
constexpr const FieldInfo* not_empty_in_history[] = {&fi_radky::cast_b_d, &fi_radky::dph_proc, &fi_radky::cast_kc,
                                                     &fi_radky::cast_dph, &fi_radky::cena_jed};
constexpr const FieldInfo* pairing_fields[] = {&fi_radky::parov_sym, &fi_radky::parov_dat};

// Writes the elements of one row. The later steps override the earlier ones: layout rule, then
// item quantity, then pairing exception, which takes out its two elements even in 1.006, where all
// others are written.
void write_row(io::xml::Element radek, const RowSources& rs) {
  const Version version = rs.document.version;
  const bool hidden = pairing_hidden(rs);
  const std::optional<Decimal> quantity = item_quantity(rs);
  for (const RowElement& e : row_elements) {
    Value value = e.value ? e.value(rs) : rs.row.value(e.field->name);
    Written written = e.written;
    if (version == Version::v1006) written = Written::always;
    if (is_history(version) && is_one_of(e.field, not_empty_in_history)) written = Written::not_empty;
    if (quantity && e.field == &fi_radky::mnozstvi) value = *quantity;
    // The unit price of the history is the amount per item unit when the line knows its units.
    if (quantity && e.field == &fi_radky::cena_jed) {
      // The item's quantity has replaced the row's, so the unit price must follow it for the two
      // to multiply back to the row amount, up to rounding: cast_b_d 500 with an item quantity of
      // 4 gives Cena_Jed "125,0000", whatever cena_jed the row holds.
      value = rs.row[fi_radky::cast_b_d] / *quantity;
      // Undoes the not_empty rule set above for the histories, so a price of zero is written too.
      written = Written::always;
    }
    bool write = written == Written::always || !document_xml::is_empty(value);
    if (is_one_of(e.field, pairing_fields)) write = write && !hidden;
    document_xml::add_element(radek, e.name, e.form, value, e.decimals, write);
  }
}

// The document's rows in storage order, without the cost rows, each with the item line of its
// position; the histories also leave out deleted rows, whatever the session hides.
//
// The internal document's cursor holds its own rows only, all of them under the id that the
// writer gave the document. Its rows are not selected by the header's id: the header may have
// taken a stored document's id from an earlier export, and a repeated export must still write
// the same rows.
std::optional<io::xml::Element> write_rows(io::xml::Element parent, const Sources& s, const Table& rows) {
  // Stays empty when no row is written, which tells embed_isdoc that there is nowhere to put the
  // e-invoice.
  std::optional<io::xml::Element> last;
  // Counts only the rows written. With stored rows goods, cost, goods, the third takes items[1],
  // not items[2].
  std::size_t position = 0;
  // The three tests must stand before the counter: a skipped row that moved it would pair every
  // later row with the wrong item.
  const auto write = [&](const Row& row) {
    if (row[fi_radky::druh_radku] == row_kind::cost) return;
    if (is_history(s.version) && row.deleted()) return;
    if (s.version == Version::h2008 && row[fi_radky::subsystem] != ledger_subsystem::issued_invoices) return;
    const InvoiceLine* item = position < s.items.size() ? &s.items[position] : nullptr;
    ++position;
    io::xml::Element radek = parent.add("Radek");
    write_row(radek, RowSources{s, row, item});
    // Each row written replaces the one before, so the handle returned is that of the final Radek.
    last = radek;
  };
  if (s.version == Version::h2008)
    for (const Row& row : rows.all()) write(row);
  else
    for (const Row& row : rows.find(fi_radky::XID_FAK, s.header[fi_hlav::id_fak])) write(row);
  return last;
}

// The invoice's e-invoice, read whole and joined into one line, from a run of its own into the
// document archive; the file is deleted and the object's ISDOC folder and result given back.
std::optional<std::string> embedded_isdoc(Context& context, InvoiceState& invoice, ExportInputs& exports,
                                          const Row& header) {
  // Cleans up on every way out, exceptions included. The name is copied up front because
  // export_isdoc_into leaves its own result in _isdoc_file.
  struct Restore {
    ExportInputs& exports;
    Text file;
    std::string written;  // real path of the temporary file
    ~Restore() {
      try {
        // An empty path means that no file was named yet. A failed delete is swallowed: an
        // exception leaving a destructor would end the program, and the name must still be given
        // back.
        if (!written.empty()) io::delete_file(written);
      } catch (...) {
      }
      exports._isdoc_file = file;
    }
  } restore{exports, exports._isdoc_file, {}};
  const Text archive = io::with_separator(context.goTC.cfn_dblsystemroot) + "DocArch\\";
  export_isdoc_into(context, invoice, exports, header[fi_hlav::id_fak], invoice.in._id_provozovny, archive);
  // The result is read back through _isdoc_file: an empty name means no e-invoice, and the
  // document then goes out without one.
  if (exports._isdoc_file.empty()) return std::nullopt;
  // Set before the existence test and the reading, so that the file is deleted even when reading
  // it fails.
  restore.written = real_suite_path(context, exports._isdoc_file);
  if (!io::exists(restore.written)) return std::nullopt;
  std::string joined;
  // Line breaks are dropped, not replaced by a space: "a", CR, LF, "b" becomes "ab".
  for (char c : io::read_file(restore.written))
    if (c != '\r' && c != '\n') joined += c;
  return joined;
}

std::string_view version_text(Version v) {
  switch (v) {
    case Version::v2002:
      return "2.002";
    case Version::v1006:
      return "1.006";
    case Version::h2010:
      return "2.010";
    case Version::h2008:
      return "2.008";
  }
  // Reached only by a value outside the enumeration; a new version needs its case above.
  return "";
}

}  // namespace

// Fills the whole document from the sources and returns the last Radek. Under the root, 2.002 and
// 1.006 put header elements and rows side by side in one Doklad; the histories separate them into
// Hlavicka and Radky. The header goes first because elements are appended in the order of the
// calls.
std::optional<io::xml::Element> build(io::xml::Document& document, const Sources& s, const Table& rows,
                                      const Text& email) {
  io::xml::Element root = document.root();
  root.set_attribute("Version", version_text(s.version));
  if (!is_history(s.version)) {
    io::xml::Element doklad = root.add("Doklad");
    write_header(doklad, s, email);
    return write_rows(doklad, s, rows);
  }
  write_header(root.add("Hlavicka"), s, Text{});
  // Radky is added even when no row follows, so a history without rows still has the element.
  return write_rows(root.add("Radky"), s, rows);
}

// Call it after build, which supplies last_row, and before the document is saved. It does nothing
// when the option is off or no row was written, so the e-invoice export is not even run then.
void embed_isdoc(Context& context, InvoiceState& invoice, ExportInputs& exports,
                 std::optional<io::xml::Element> last_row, const Row& header) {
  if (!exports._xml_with_isdoc || !last_row) return;
  if (const std::optional<std::string> isdoc = embedded_isdoc(context, invoice, exports, header))
    last_row->add_cdata_bytes(*isdoc);
}

// Takes the row the invoice table stands on, so the table must already be placed on the right
// document when an export asks for it.
Row current_invoice(Context& context) { return context.data->table(fi_hlav::table.name).current(); }

// An accounting table already open under its name is used as it is, whatever the folders say.
// Otherwise it is opened under its own name as alias, so that a later call finds it; nothing here
// closes it.
Table& open_accounting(Context& context, const AccountingFolders& folders, const TableDef& table) {
  if (Table* open = context.data->find(table.name)) return *open;
  return context.data->open(
      real_suite_path(context, folders.OgCesta_data1 + std::string(table.name)),
      {.alias = std::string(table.name), .database = std::string(accounting_database), .def = &table});
}

}  // namespace dilna::invoice_layout
