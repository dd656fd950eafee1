// The cash document's XML: the invoice's element names over the cash tables, one element list
// for versions 1.001 and 2.007 and the places where they differ.
#include "accounting/exports/xml/cash_xml.h"

#include <fmt/format.h>

#include "accounting/exports/xml/frame.h"
#include "accounting/exports/xml/job_order.h"
#include "accounting/foundation/folders.h"
#include "base/error.h"
#include "base/text.h"
#include "host/context.h"
#include "io/files.h"
#include "schema/cash.h"
#include "schema/invoices.h"
#include "schema/ledger.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna {

namespace {

using document_xml::Form;

// The version decides more than the Version attribute: 1.001 puts the header fields and the rows
// into one Doklad element, 2.007 splits them into Hlavicka and Radky. It also decides about hidden
// addresses, deleted rows and the elements that only the history has.
enum class CashVersion { v1001, h2007 };

// Everything but the version is held by reference, so the caller's header, rows and job order must
// live until build returns. Both exports keep them as locals and pass this struct only for the
// length of that call.
struct CashSources {
  const Context& context;
  const ExportInputs& exports;
  const document_xml::JobOrder& job;
  const Row& header;
  const std::vector<Row>& rows;
  CashVersion version;
};

bool filled(const Value& v) { return !document_xml::is_empty(v); }

// The blank is put in whenever either part is filled: "A" and "B" give "A B", a lone note "B"
// gives " B", and two blank parts give an empty text, which the caller leaves out.
Text joined_note(const Row& h) {
  const Text purpose = text::trim(h[fi_plat::ucel]);
  const Text note = text::trim(h[fi_plat::poznamka]);
  return purpose.empty() && note.empty() ? Text{} : purpose + " " + note;
}

// The job order of the first exported row, else the object's.
Text job_order_number(const CashSources& s, const CashState& cash) {
  if (!s.rows.empty()) {
    // Only the first row is asked. A job order on a later row is not used when the first one is
    // blank; the object's own comes next, and an unset one counts as empty.
    const Text first = text::trim(s.rows.front()[fi_polo::zakazka]);
    if (!first.empty()) return first;
  }
  return text::trim(cash.in._zakazka.value_or(Text{}));
}

// Rule P1 of the history, as for the invoice.
bool hidden_address(const CashSources& s) {
  // For version 1.001 the permission is not even asked, so its addresses are written whole.
  return s.version == CashVersion::h2007 && !document_xml::full_address_allowed(s.context, s.job._gdpr_povolit);
}

// Elements are added in the order of the calls, so moving a call moves its element in the file.
// Fields passed with true are wanted in any case; the others depend on their value, in most cases
// through filled.
void write_header(io::xml::Element parent, const CashSources& s, const CashState& cash) {
  const Row& h = s.header;
  // Takes the write flag before the decimals, the reverse of add_element, so that calls without
  // decimals can leave the last argument out.
  const auto add = [&](std::string_view name, Form form, const Value& value, bool write, int decimals = 0) {
    document_xml::add_element(parent, name, form, value, decimals, write);
  };
  // Three outcomes: an empty value adds nothing in either version, a filled one that must be
  // hidden adds the bare element without its content, and any other is written as text.
  const auto address = [&](std::string_view name, const Value& value) {
    if (!filled(value)) return;
    if (hidden_address(s))
      parent.add(name);
    else
      add(name, Form::text, value, true);
  };
  add("Id_Fak", Form::integer, h.value(fi_plat::id_doklad.name), true);
  add("Dat_Ucto", Form::date, h.value(fi_plat::dat_ucto.name), true);
  add("Dat_Dane", Form::date, h.value(fi_plat::dat_dane.name), true);
  add("Subsystem", Form::text, h.value(fi_plat::subsystem.name), true);
  add("Cis_Fak", Form::text, h.value(fi_plat::cis_doklad.name), true);
  add("Druh_Fak", Form::text, h.value(fi_plat::druh_platby.name), true);
  add("Typ_Fak", Form::text, h.value(fi_plat::typ_dok.name), true);
  add("Id_Organ", Form::integer, h.value(fi_plat::id_organ.name), true);
  add("Ico_Organ", Form::text, h.value(fi_plat::ico.name), filled(h.value(fi_plat::ico.name)));
  add("Dic_Organ", Form::text, h.value(fi_plat::dic.name), filled(h.value(fi_plat::dic.name)));
  address("Naz_Organ1", h.value(fi_plat::naz_1.name));
  address("Naz_Organ2", h.value(fi_plat::naz_2.name));
  for (const auto& [name, field] :
       std::initializer_list<std::pair<std::string_view, const FieldInfo*>>{{"Ulice1", &fi_plat::ulice1},
                                                                            {"Ulice2", &fi_plat::ulice2},
                                                                            {"Psc", &fi_plat::psc},
                                                                            {"Misto", &fi_plat::misto},
                                                                            {"Stat", &fi_plat::stat}})
    address(name, h.value(field->name));
  add("Varib_Sym", Form::text, h.value(fi_plat::varib_sym.name), true);
  add("Zp_Platby", Form::text, Text("H"), true);  // a cash document is paid in cash
  add("Dan_Udaj", Form::text, h.value(fi_plat::dan_udaj.name), filled(h.value(fi_plat::dan_udaj.name)));
  add("Mena", Form::text, h.value(fi_plat::mena.name), filled(h.value(fi_plat::mena.name)));
  add("Kurz", Form::number, h.value(fi_plat::kurz.name), filled(h.value(fi_plat::kurz.name)), 4);
  add("Jednotka", Form::integer, h.value(fi_plat::jednotka.name), filled(h.value(fi_plat::jednotka.name)));
  add("Cast_Cel", Form::number, h.value(fi_plat::cast_cel.name), true, 2);
  add("Cast_Dane", Form::number, h.value(fi_plat::cast_dane.name), true, 2);
  // Stated so in a versioned format that others read, though cast_cel already holds the VAT.
  add("Cast_Sum", Form::number, Value(h[fi_plat::cast_cel] + h[fi_plat::cast_dane]), true, 2);
  add("Cast_Kc_Z", Form::number, h.value(fi_plat::cast_kc_z.name), filled(h.value(fi_plat::cast_kc_z.name)), 2);
  add("Dph_Proc", Form::number, h.value(fi_plat::dph_proc.name), filled(h.value(fi_plat::dph_proc.name)), 2);
  add("Ucet", Form::text, h.value(fi_plat::ucet.name), filled(h.value(fi_plat::ucet.name)));
  // Three elements share the one date of the cash document. The middle one, Dat_Zd_Pl, is wanted
  // only for a document whose dan_udaj is "D" once trimmed.
  add("Dat_Pr_Od", Form::date, h.value(fi_plat::datum.name), true);
  add("Dat_Zd_Pl", Form::date, h.value(fi_plat::datum.name), text::trim(h[fi_plat::dan_udaj]) == "D");
  add("Dat_Splat", Form::date, h.value(fi_plat::datum.name), true);
  const Text note = joined_note(h);
  if (!note.empty()) parent.add("Poznamka", note);  // as joined: a lone purpose keeps its blank
  // These elements belong to version 2.007 only. VIN and plate come from the object's inputs and
  // not from the header row; an unset input becomes an empty text and its element is left out.
  if (s.version == CashVersion::h2007) {
    const Text vin = cash.in._vin_kod.value_or(Text{}), plate = cash.in._spz_kod.value_or(Text{});
    add("Vin_Kod", Form::text, vin, filled(vin));
    add("Spz_Kod", Form::text, plate, filled(plate));
    const Text job_order = job_order_number(s, cash);
    add("Zakazka", Form::text, job_order, !job_order.empty());
  }
  add("Uzi_Id", Form::integer, h.value(fi_plat::uzi_id.name), filled(h.value(fi_plat::uzi_id.name)));
  add("Uzi_Dat", Form::date, h.value(fi_plat::uzi_dat.name), filled(h.value(fi_plat::uzi_dat.name)));
  add("Zauctovano", Form::logical, h.value(fi_plat::zauctovano.name), true);
  add("Stornovano", Form::logical, h.value(fi_plat::stornovany.name), true);
  document_xml::write_job_order_block(parent, s.job, s.exports, false);
  // The history tail comes after the job order block, which both versions have, and so closes the
  // header element.
  if (s.version == CashVersion::h2007) document_xml::write_history_tail(parent, s.context, s.job, s.exports);
}

// The unit price of the history: the stored one, else the amount per unit, else the amount.
Decimal history_unit_price(const Row& row) {
  const Decimal price = row[fi_polo::cena_jed];
  if (!price.is_zero()) return price;
  const Decimal base = row[fi_polo::cast_b_d];
  const Decimal quantity = row[fi_polo::mnozstvi];
  // Tested for zero before dividing: a base of 100 with quantity 4 gives 25, with quantity 0 it
  // gives 100, and a base of 0 gives 0.
  return !base.is_zero() && !quantity.is_zero() ? base / quantity : base;
}

// Writes one row into the element given. The table row is the main source; item, which may be
// null, only supplies the stock item's id and the item code, and kalkul_old stands in for a blank
// calculation mark.
void write_row(io::xml::Element radek, const CashSources& s, const Row& row, const CashLine* item,
               const Text& kalkul_old) {
  const auto add = [&](std::string_view name, Form form, const Value& value, bool write, int decimals = 0) {
    document_xml::add_element(radek, name, form, value, decimals, write);
  };
  // Reads a field by name and wants its element only when the value is filled, so one value serves
  // for both the test and the output.
  const auto optional = [&](std::string_view name, const FieldInfo& field, Form form, int decimals = 0) {
    const Value v = row.value(field.name);
    add(name, form, v, filled(v), decimals);
  };
  add("Id_Radek", Form::integer, row.value(fi_polo::id_radek.name), true);
  add("Id_Fak", Form::integer, row.value(fi_polo::id_fak.name), true);
  add("Subsystem", Form::text, row.value(fi_polo::subsystem.name), true);
  add("Dat_Ucto", Form::date, row.value(fi_polo::dat_ucto.name), true);
  add("Cis_Fak", Form::text, row.value(fi_polo::cis_dok.name), true);
  add("Cis_Radku", Form::integer, row.value(fi_polo::cis_radku.name), true);
  add("Druh_Radku", Form::text, row.value(fi_polo::druh_radku.name), true);
  optional("Pol_Cislo", fi_polo::pol_cislo, Form::text);
  optional("Pol_Text", fi_polo::pol_text, Form::text);
  // A quantity of 0 is written as 1. This agrees with history_unit_price, which then returns the
  // whole base when no price is stored, so quantity times price still gives the row's base.
  const Decimal quantity = row[fi_polo::mnozstvi];
  if (quantity.is_zero())
    radek.add("Mnozstvi", "1");  // a row without a quantity counts once
  else
    add("Mnozstvi", Form::number, quantity, true, 4);
  const Text unit = text::trim(row[fi_polo::tj]);
  // The unit is written for each row; a blank one becomes "x" and the element is never missing.
  radek.add("Tj", unit.empty() ? Text("x") : unit);
  if (s.version == CashVersion::h2007) add("Cena_Jed", Form::number, history_unit_price(row), true, 4);
  optional("Cast_B_D", fi_polo::cast_b_d, Form::number, 4);
  optional("Dph_Proc", fi_polo::dph_proc, Form::number, 4);
  // Base and VAT are added here, for example 100 and 21 to 121. The element is left out when the
  // sum is 0.
  const Decimal gross = row[fi_polo::cast_b_d] + row[fi_polo::cast_dph];
  add("Cast_Kc", Form::number, gross, !gross.is_zero(), 4);
  optional("Cast_Dph", fi_polo::cast_dph, Form::number, 4);
  optional("Cast_Cm", fi_polo::cast_cm, Form::number, 4);
  for (const auto& [name, field] :
       std::initializer_list<std::pair<std::string_view, const FieldInfo*>>{{"Zavod", &fi_polo::zavod},
                                                                            {"Stredisko", &fi_polo::stredisko},
                                                                            {"Ucet_Pol", &fi_polo::ucet_pol},
                                                                            {"Ucet_Dph", &fi_polo::ucet_dph},
                                                                            {"Ucet_Pom", &fi_polo::ucet_pom},
                                                                            {"Dph_Kod", &fi_polo::dph_kod},
                                                                            {"Zakazka", &fi_polo::zakazka}})
    optional(name, *field, Form::text);
  // The row's own mark wins over the one handed down by the caller; if both are blank, the element
  // is left out.
  const Text mark = text::trim(row[fi_polo::kalkul_vz]);
  const Text kalkul = mark.empty() ? text::trim(kalkul_old) : mark;
  add("Kalkul_Vz", Form::text, kalkul, !kalkul.empty());
  optional("Druh_Rad", fi_polo::druh_rad, Form::integer);
  optional("Id_Apl", fi_polo::id_apl, Form::integer);
  optional("Kurz", fi_polo::kurz, Form::number, 4);
  optional("Sklad", fi_polo::sklad, Form::integer);
  // An id of 0 or below counts as no stock item. With 0 in the row and 57 in the item, 57 is
  // written; when neither has one, the value stays 0 and the element is left out.
  Int stock = row[fi_polo::id_poloz_skl];
  if (stock <= 0) stock = item && item->id_skl_pol ? *item->id_skl_pol : 0;
  add("Id_Skl_Pol", Form::integer, Value(stock), stock != 0);
  // The pairing symbol and its date are hidden together, so a date never appears in the file for a
  // symbol that was held back.
  if (!document_xml::pairing_hidden(s.context, s.exports.pairing_exception_works_id, row[fi_polo::parov_sym],
                                    row[fi_polo::zakazka])) {
    optional("Parov_Sym", fi_polo::parov_sym, Form::text);
    optional("Parov_Dat", fi_polo::parov_dat, Form::date);
  }
  // An item code that is set replaces the row's pol_cislo even when it is blank, and then no
  // Kod_Poloz is written. The row's number is used only without an item or with an unset code.
  const Text code = item && item->kod_poloz ? text::trim(*item->kod_poloz) : text::trim(row[fi_polo::pol_cislo]);
  add("Kod_Poloz", Form::text, code, !code.empty());
}

// The document's rows in table order, without the cost rows of sold items; the history also
// leaves out deleted rows, whatever the session hides.
std::vector<Row> cash_rows(const Context& context, const Row& header, CashVersion version) {
  std::vector<Row> out;
  for (const Row& row : context.data->table(fi_polo::table.name).find(fi_polo::ID_FAK, header[fi_plat::id_doklad])) {
    if (version == CashVersion::h2007 && row.deleted()) continue;
    // The key holds the document's id alone, so the subsystem has to be tested for each row found.
    if (row[fi_polo::subsystem] == ledger_subsystem::cash && row[fi_polo::cis_radku] != reserved_row::cash_cost)
      out.push_back(row);
  }
  return out;
}

void build(io::xml::Document& document, const CashSources& s, const CashState& cash, const Text& kalkul_old) {
  document.root().set_attribute("Version", s.version == CashVersion::v1001 ? "1.001" : "2.007");
  io::xml::Element header = document.root().add(s.version == CashVersion::v1001 ? "Doklad" : "Hlavicka");
  write_header(header, s, cash);
  // In 1.001 this is the header element itself. In 2.007 it is a new Radky element, which is there
  // even for a document without rows.
  io::xml::Element rows = s.version == CashVersion::v1001 ? header : document.root().add("Radky");
  for (std::size_t i = 0; i < s.rows.size(); ++i) {
    // Items are matched by position only, so _polozky has to follow the order of the exported
    // rows. With three rows and two items, the third row gets null and uses its table fields.
    const CashLine* item = i < cash._polozky.size() ? &cash._polozky[i] : nullptr;
    write_row(rows.add("Radek"), s, s.rows[i], item, kalkul_old);
  }
}

// The cash document that the argument names, by id or by text id; nothing when it names none.
std::optional<Row> named_document(Table& headers, const std::variant<Int, Text>& document) {
  if (const Int* id = std::get_if<Int>(&document)) return headers.first(fi_plat::ID_DOKLAD, *id);
  const Text cid = text::trim(std::get<Text>(document));
  // A table that could not be given the text id's key yet (read only, or in use) is walked.
  RowRange rows = headers.has_tag(fi_plat::CID_DOKLAD.name) ? headers.find(fi_plat::CID_DOKLAD, cid) : headers.all();
  // When the whole table is walked, this test alone picks the document, so it repeats the
  // comparison in full. The stored text id is trimmed as the argument was, so padding does not
  // matter, and the first match ends the search.
  for (const Row& row : rows)
    if (text::trim(row[fi_plat::cid_doklad]) == cid && row[fi_plat::subsystem] == ledger_subsystem::cash) return row;
  return std::nullopt;
}

// An id above 0 or a text id of more than two characters chooses the document and makes it the
// current record (none found: past the last record); anything else exports the current one.
std::optional<Row> chosen_document(Context& context, const std::optional<std::variant<Int, Text>>& document) {
  Table& headers = context.data->table(fi_plat::table.name);
  // At most one of the two pointers is set, and neither is without an argument; the test below
  // then falls to the current record. The length is measured after trimming, so " 12 " still means
  // the current record while "123" is looked up.
  const Int* id = document ? std::get_if<Int>(&*document) : nullptr;
  const Text* cid = document ? std::get_if<Text>(&*document) : nullptr;
  if (!(id && *id > 0) && !(cid && text::length(text::trim(*cid)) > 2)) return headers.current();
  std::optional<Row> found = named_document(headers, *document);
  headers.go_to_found(found);
  return found;
}

}  // namespace

// Reads the current record and its rows, builds the whole document in memory and only then makes
// the folder and saves, so an error while building leaves no folder or file behind. The result is
// true even when no file was written; callers have to look at _xml_file for that.
bool export_xml(Context& context, CashState& cash, ExportInputs& exports) {
  CashInputs& in = cash.in;
  // The result names this export's file only: an error on the way leaves it empty, not naming
  // the file of an earlier export.
  in._xml_file.clear();
  // Without a folder there is no file: a backslash alone would name the root.
  if (document_xml::names_no_folder(in._xml_path)) return true;
  const Row header = context.data->table(fi_plat::table.name).current();
  const std::vector<Row> rows = cash_rows(context, header, CashVersion::v1001);
  const document_xml::JobOrder job = document_xml::job_order_of(cash.in);
  io::xml::Document document("Faktura");
  build(document, {context, exports, job, header, rows, CashVersion::v1001}, cash, in._kalkul_vz_old);
  document_xml::make_folder(context, in._xml_path);
  const Text path = document_xml::document_file(context, in._xml_path, header[fi_plat::cis_doklad]);
  document_xml::save(context, document, path);
  // The check uses the real path, but the name kept is the suite's own form of it.
  in._xml_file = io::exists(real_suite_path(context, path)) ? path : Text{};
  return true;
}

// Works in two guarded steps: finding the document, then exporting it. The search has its own
// catch because it must be finished before the guarded part can use the header.
bool export_xml_history(Context& context, CashState& cash, ExportInputs& exports,
                        const std::optional<std::variant<Int, Text>>& document) {
  CashInputs& in = cash.in;
  std::optional<Row> header;
  try {
    header = chosen_document(context, document);
  } catch (const Error& error) {
    return document_xml::history_failed(context, cash.common, "pokladna", error, in._xml_file_history);
  }
  // Covers both a failed search and a table that stands on no real record. The row, id and number
  // are set to -1 as in history_failed, and the file name is cleared so that it cannot point to an
  // earlier export.
  if (!header || header->blank()) {
    DocumentResult& r = cash.common.result;
    r.kodchyby = history_document_not_found;
    r.radekchyby = -1;
    r.noveID = -1;
    r.noveCislo = Int{-1};
    in._xml_file_history.clear();
    return false;
  }
  // The body reports trouble by throwing, and guarded_history turns that into the result. It
  // captures by reference, so header and in must stay alive during the call.
  return document_xml::guarded_history(context, cash.common, "pokladna", in._xml_file_history, [&] {
    const std::vector<Row> rows = cash_rows(context, *header, CashVersion::h2007);
    document_xml::require_vehicle_module(exports);
    const document_xml::JobOrder job = document_xml::job_order_of(cash.in);
    io::xml::Document xml_document("Faktura");
    build(xml_document, {context, exports, job, *header, rows, CashVersion::h2007}, cash, in._kalkul_vz_old);
    // Here a missing folder is an error, while export_xml quietly returns true. It is tested
    // before make_folder, so nothing is created for it.
    if (document_xml::names_no_folder(in._xml_path_history))
      fail(error_number::general, std::string(document_xml_text::no_folder));
    document_xml::make_folder(context, in._xml_path_history);
    const Text path = document_xml::document_file(context, in._xml_path_history, (*header)[fi_plat::cis_doklad]);
    document_xml::save(context, xml_document, path);
    // Leaves the header table selected for the caller, whatever the steps before have selected.
    context.data->select(fi_plat::table.name);
    in._xml_file_history = io::exists(real_suite_path(context, path)) ? path : Text{};
    return true;
  });
}

}  // namespace dilna
