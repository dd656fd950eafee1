/*
 * Gathers a stored cash document with its rows, balance lines, author, company and EET submission,
 * then hands it to the host's report dialog or to the PDF converter. tisk opens the tables through
 * zacatek and passes control to print_found, which looks up the header, fills one map of named
 * values and picks the template. The dialog gets copies of the rows, while the converter reads the
 * filtered table itself, so the tables must stay open until the output is done. The ways out of
 * tisk close them through konec.
 */
#include "accounting/foundation/cash_document_print.h"

#include <fmt/format.h>

#include <algorithm>

#include "accounting/foundation/amount_in_words.h"
#include "application/app_paths.h"
#include "application/pdf_output.h"
#include "base/text.h"
#include "host/context.h"
#include "host/user_interface.h"
#include "schema/cash.h"
#include "schema/eet.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna {
namespace {

// zacatek opens and konec closes exactly this list, so a further table read by print_found has to
// be added here.
constexpr std::string_view print_tables[] = {fi_fina::table.name, fi_plat::table.name, fi_polo::table.name,
                                             fi_plat_et::table.name};
constexpr const char* print_title = "tisk dokladu";

// A template and the table that drives it.
struct Template {
  const char* name;
  std::string_view driving_table;
  const char* title_key;
};

// A foreign-currency document uses the same template for all three kinds. The driving table can
// therefore change with the currency: a receipt is driven by fi_fina in the home currency but by
// fi_polo in a foreign one. An unknown kind yields nothing, and print_found then produces no
// output.
std::optional<Template> template_for(Int kind, bool home_currency) {
  const Template foreign{"po_dok_dan_v", fi_polo::table.name, "102230"};
  switch (kind) {
    case print_kind::with_posting:
      return home_currency ? Template{"po_dok_s_r", fi_polo::table.name, "102238"} : foreign;
    case print_kind::receipt:
      return home_currency ? Template{"po_dok_s_s", fi_fina::table.name, "1021695"} : foreign;
    case print_kind::tax_document:
      return home_currency ? Template{"po_dok_dan", fi_polo::table.name, "102230"} : foreign;
    default:
      return std::nullopt;
  }
}

std::map<std::string, Value> fields_of(const Row& row) {
  std::map<std::string, Value> values;
  for (const FieldInfo& f : row.fields()) values.emplace(std::string(f.name), row.value(f.name));
  return values;
}

// The single values of one table's current row, each named "<table>.<field>".
void add_row_values(std::map<std::string, Value>& values, std::string_view table, const std::optional<Row>& row) {
  // Without a row no names are added, so the values of that table are absent from the map, not
  // empty.
  if (!row) return;
  for (const FieldInfo& f : row->fields()) values[fmt::format("{}.{}", table, f.name)] = row->value(f.name);
}

// The EET submission the print shows. A header that names no submission (`fiskal` 0) has
// none, as invoices and cash documents may share an id; otherwise the named one, else the
// first of the document's.
std::optional<Row> submission_of(const Table& submissions, const Row& header) {
  const Int named = header[fi_plat::fiskal];
  if (named == 0) return std::nullopt;
  std::optional<Row> first;
  const Int document = header[fi_plat::id_doklad];
  // A submission table made before it had its document key is walked instead.
  RowRange candidates = submissions.has_tag(fi_plat_et::ID_DOKLAD.name)
                            ? submissions.find(fi_plat_et::ID_DOKLAD, document)
                            : submissions.all();
  for (const Row& row : candidates) {
    // Needed when the whole table is walked, as the candidates then include other documents'
    // submissions.
    if (row[fi_plat_et::id_doklad] != document) continue;
    // The named submission ends the search at once. With fiskal 7 and the ids 5 and 7 the result
    // is 7; with only 5 and 6 it is the first one met.
    if (row[fi_plat_et::id_radek] == named) return row;
    if (!first) first = row;
  }
  return first;
}

// The document's rows by subsystem and row id: a keyed lookup sorted in memory.
std::vector<Row> document_rows(const Table& rows, const Row& header) {
  // Rows found by id must also carry the header's document number. The PDF filter in print_found
  // applies the same two conditions, so a change here belongs there too, or paper and PDF will
  // show different rows.
  std::vector<Row> found;
  for (const Row& row : rows.find(fi_polo::ID_FAK, header[fi_plat::id_doklad]))
    if (text::equal_trimmed(row[fi_polo::cis_dok], header[fi_plat::cis_doklad])) found.push_back(row);
  std::stable_sort(found.begin(), found.end(), [](const Row& a, const Row& b) {
    if (a[fi_polo::subsystem] != b[fi_polo::subsystem]) return a[fi_polo::subsystem] < b[fi_polo::subsystem];
    return a[fi_polo::id_radek] < b[fi_polo::id_radek];
  });
  return found;
}

}  // namespace

bool tisk_pd::zacatek() {
  tables_.emplace(context_);
  _warning.clear();
  for (std::string_view name : print_tables) {
    // Set before the attempt, so that after a failure _warning still names the table; it is
    // cleared once all are open.
    _warning = "Není přístupná tabulka " + std::string(name);
    try {
      tables_->open(name);
    } catch (const Error& error) {
      tables_->record("tisk_pd", error);
      return false;
    }
  }
  _warning.clear();
  return true;
}

// Does nothing when no session is open, so a second call does no harm. The is_open test lets it
// also clear up after zacatek stopped partway.
void tisk_pd::konec() {
  if (!tables_) return;
  DataSession& data = *context_.data;
  for (std::string_view name : print_tables)
    if (data.is_open(name)) data.close(name);
  tables_->close_database();
  tables_.reset();
}

Text tisk_pd::castka_slovy(const Decimal& PHODNOTA) { return dilna::castka_slovy(context_, PHODNOTA); }

bool tisk_pd::tisk(Int ti_id_doklad, std::optional<Int> ti_typ_tisku, bool errmsg, bool tlJenGenerovatPDF,
                   std::string& tcExFile, std::optional<CaughtError>& toError) {
  id_tisk_dok = ti_id_doklad;
  typ_tisk = ti_typ_tisku.value_or(print_kind::receipt);
  // refuse also runs konec, which closes the tables opened before the one that failed.
  if (!zacatek()) return refuse(errmsg, "Účetní soubory nelze vytisknout.");
  try {
    return print_found(errmsg, tlJenGenerovatPDF, tcExFile, toError);
  } catch (...) {
    konec();  // the tables close also when a service of the host raises
    throw;
  }
}

// Returns false in every case, so callers can return its result directly. Closing happens even
// when errmsg suppresses the box.
bool tisk_pd::refuse(bool errmsg, const std::string& text) {
  if (!errmsg) context_.ui.message_box({.text = text, .style = box_style::stop_icon, .title = print_title});
  konec();
  return false;
}

bool tisk_pd::print_found(bool errmsg, bool tlJenGenerovatPDF, std::string& tcExFile,
                          std::optional<CaughtError>& toError) {
  const Int ti_id_doklad = id_tisk_dok;
  DataSession& data = *context_.data;
  Table& headers = data.table(fi_plat::table.name);
  std::optional<Row> header = headers.first(fi_plat::ID_DOKLAD, ti_id_doklad);
  if (!header)
    return refuse(errmsg, fmt::format("Pokladní doklad s ID [{}] nenalezen. Nelze vytisknout.", ti_id_doklad));

  Table& balance = data.table(fi_fina::table.name);
  Table& rows = data.table(fi_polo::table.name);
  const std::vector<Row> lines = document_rows(rows, *header);
  std::vector<Row> balance_lines;
  for (const Row& row : balance.find(fi_fina::ID_DOKLAD, ti_id_doklad)) balance_lines.push_back(row);

  // The print's own values: the host's goUziv and other public values stay untouched.
  std::map<std::string, Value> values;
  values["gCisPokladna"] = Value((*header)[fi_plat::ucet]);
  // A document can mix VAT rates and the highest one is printed: rows with 12 and 21 give 21.
  Decimal highest_rate;
  for (const Row& row : lines) highest_rate = std::max(highest_rate, row[fi_polo::dph_proc]);
  values["gSazbaDPH"] = Value(highest_rate);
  UserRecord author;
  // A missing user list or an unknown user does not stop the print; the company card is then
  // fetched without the author's f_id.
  const bool author_found =
      context_.goTC.users != nullptr && context_.goTC.users->uzivatel_DO((*header)[fi_plat::uzi_id], 0, author) == 1;
  values["goUziv.uzi_id"] = Value(author.uzi_id);
  values["goUziv.uzi_jmeno"] = Value(author.uzi_jmeno);
  values["gPokladnik"] = Value(text::trim(author.uzi_jmeno));
  if (context_.goTC.companies != nullptr) {
    const std::optional<CompanyCard> company =
        author_found ? context_.goTC.Firma_Karta(2, author.f_id) : context_.goTC.Firma_Karta(2);
    if (company) {
      values["loMf.f_nazev"] = Value(company->f_nazev);
      values["loMf.f_ico"] = Value(company->f_ico);
      values["loMf.f_dic"] = Value(company->f_dic);
    }
  }
  values["gCastSlovy"] = Value(castka_slovy((*header)[fi_plat::cast_cel]));
  // These names are entered with empty values, so a lookup in the map finds them.
  for (const char* name : {"gRozuctovani", "lnHZaokH", "lnHZaokD", "lnHCelkU", "lnHCelkB", "lndph_zak_z", "lndph_sni_z",
                           "lndph_bez_z", "lndph_sni_d", "lndph_zak_d"})
    values[name] = Value();
  add_row_values(values, fi_plat::table.name, header);
  // Only the first balance line supplies single values; the others matter just as driving rows.
  add_row_values(values, fi_fina::table.name,
                 balance_lines.empty() ? std::nullopt : std::optional<Row>(balance_lines.front()));
  add_row_values(values, fi_plat_et::table.name, submission_of(data.table(fi_plat_et::table.name), *header));

  // An empty currency on the header stands for the home currency.
  const std::optional<Template> chosen = template_for(typ_tisk, text::trim((*header)[fi_plat::mena]).empty());
  if (chosen) {
    const std::string driving(chosen->driving_table);
    const std::vector<Row>& driving_rows = driving == fi_polo::table.name ? lines : balance_lines;
    if (tlJenGenerovatPDF) {
      // Cleared first, so the caller is not left with an earlier path if the converter raises.
      tcExFile.clear();
      // The converter runs over the driving table, restricted to the document's rows.
      const Int id = ti_id_doklad;
      const Text number = text::trim((*header)[fi_plat::cis_doklad]);
      // The converter is given the table's name, not the collected lines, so the restriction has
      // to sit on the table. The lambdas hold copies of the id and number and do not depend on the
      // header row.
      if (driving == fi_polo::table.name)
        rows.set_filter([id, number](const Row& r) {
          return r[fi_polo::id_fak] == id && text::equal_trimmed(r[fi_polo::cis_dok], number);
        });
      else
        balance.set_filter([id](const Row& r) { return r[fi_fina::id_doklad] == id; });
      const std::string report =
          with_backslash(context_.goTC.cfn_systemroot) + "106\\reports\\" + chosen->name + ".frx";
      tcExFile = vytvor_pdf(context_, report, driving, context_.data, toError, &values);
    } else {
      ReportRequest request{.report_template = std::string(chosen->name) + ".frx", .values = values};
      // Each row is copied into the request as a map keyed by plain field names, unlike the single
      // values, which carry the table name in front.
      for (const Row& row : driving_rows) request.rows.push_back(fields_of(row));
      request.title = context_.goLn.PS(chosen->title_key);
      context_.ui.report(request);
    }
  }
  // Comes after the report or the PDF, since the converter still reads the open tables.
  konec();
  return true;
}

}  // namespace dilna
