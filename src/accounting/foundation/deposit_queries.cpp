/*
 * Reads deposits, debts and single invoices from the accounting tables in the host's data session,
 * and moves deposit rows from one job order to another. The deposit queries and the older debt
 * query run between zacatek and konec, which open and close a fixed set of tables and bring back
 * the settings saved by the constructor. The newer debt query and the invoice query use
 * DepositQuerySession, which closes only what it opened itself. Answers are left in members such
 * as pVysledek, pocet_zaloh and castka_dluhu or in a cursor, and refusals are recorded in result,
 * so a caller reads them before starting the next query.
 */
#include "accounting/foundation/deposit_queries.h"

#include <array>
#include <functional>

#include "accounting/foundation/folders.h"
#include "accounting/foundation/table_session.h"
#include "base/error.h"
#include "base/text.h"
#include "host/context.h"
#include "host/user_interface.h"
#include "schema/cash.h"
#include "schema/invoices.h"
#include "schema/ledger.h"
#include "schema/open_items.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna {
namespace {

// Both zacatek and konec walk this list, so a table added here is opened and closed with the rest.
// Each name serves as the alias and is also what the file path is made from.
constexpr std::string_view session_tables[] = {fi_plat::table.name,  fi_polo::table.name, afi_plat::table.name,
                                               afi_polo::table.name, fi_hlav::table.name, fi_radky::table.name};
constexpr std::string_view issued_invoices = ledger_subsystem::issued_invoices;
constexpr std::string_view cost_row = "N";

// ---- The document types that `nOperace` selects.
struct TypeLetters {
  std::string_view invoice;         // empty: every type
  std::string_view invoice_second;  // looked up when the first finds no header
  std::string_view cash;
};

// Turns the operation number into type filters for invoices and cash documents. Operation 4 tries
// invoices of type Z first and then R, but accepts only Z in cash. Operation 3 is the one case
// where the caller matters: cash documents are of type R for a selection and Z otherwise. Any
// number outside 1 to 4 means type F.
TypeLetters letters_of(Int nOperace, bool for_selection) {
  switch (nOperace) {
    case 1:
      return {"", "", ""};
    case 2:
      return {"Z", "", "Z"};
    case 3:
      return {"R", "", for_selection ? "R" : "Z"};
    case 4:
      return {"Z", "R", "Z"};
    default:
      return {"F", "", "F"};
  }
}

// Both ends belong to the range, so a document dated exactly on the first or last day is taken.
bool in_range(const Date& d, const Date& from, const Date& to) { return d >= from && d <= to; }

// Number, id, subsystem and job order come from the row; amounts, dates and payment state come
// from the header. The amounts are therefore those of the whole invoice, not of the one row that
// matched the job order.
DepositEntry invoice_entry(const Row& row, const Row& header) {
  DepositEntry e;
  e.dat_vys = header[fi_hlav::dat_pr_od];
  e.cis_dok = text::trim(row[fi_radky::cis_fak]);
  e.id_dok = row[fi_radky::id_fak];
  e.cast_zakl = header[fi_hlav::cast_cel];
  e.cast_dane = header[fi_hlav::cast_dane];
  // With 1000 in cast_zakl and 210 in cast_dane this gives 1210.
  e.cast_sdph = e.cast_zakl + e.cast_dane;
  e.naz_organ = text::trim(header[fi_hlav::naz_organ1]);
  e.id_organ = header[fi_hlav::id_organ];
  e.subsystem = text::trim(row[fi_radky::subsystem]);
  e.id_apl = row[fi_radky::id_apl];
  e.kalkul_vz = row.as_stored(fi_radky::kalkul_vz);
  e.uhrazeno = header[fi_hlav::uhrazeno];
  e.dat_uhrady = header[fi_hlav::dat_uhrady];
  e.platba = header[fi_hlav::platba];
  e.storno_id = header[fi_hlav::storno_id];
  e.uzi_dat = header[fi_hlav::uzi_dat];
  e.cast_cm = header[fi_hlav::cast_kc_z];
  e.mena = header[fi_hlav::mena];
  e.kurz = header[fi_hlav::kurz];
  e.jednotka = header[fi_hlav::jednotka];
  e.dan_udaj = header[fi_hlav::dan_udaj];
  e.zp_platby = header[fi_hlav::zp_platby];
  e.typ_fak = header[fi_hlav::typ_fak];
  e.sparovano = header[fi_hlav::sparovano];
  e.dat_zd_pl = header[fi_hlav::dat_zd_pl];
  e.pol_text = row[fi_radky::pol_text];
  e.dph_vyp = header[fi_hlav::dph_vyp];
  e.dph_proc = row[fi_radky::dph_proc];
  e.uzi_id = header[fi_hlav::uzi_id];
  return e;
}

// The text of a cash document: its purpose, else its note; a reversed one joins both.
Text cash_text(const Row& header) {
  const Text purpose = text::trim(header[fi_plat::ucel]);
  const Text note = text::trim(header[fi_plat::poznamka]);
  if (purpose.empty()) return note;
  if (header[fi_plat::stornovany]) return purpose + "-" + note;
  return purpose;
}

// Fills the same entry as invoice_entry from a cash document, which has no separate payment: its
// total counts as the amount paid and its own date as the payment and tax date. storno_id and
// dph_vyp are not set here and keep the defaults of DepositEntry.
DepositEntry cash_entry(const Row& row, const Row& header) {
  DepositEntry e;
  e.dat_vys = header[fi_plat::datum];
  e.cis_dok = text::trim(row[fi_polo::cis_dok]);
  e.id_dok = header[fi_plat::id_doklad];
  e.cast_zakl = header[fi_plat::cast_b_d];
  e.cast_dane = header[fi_plat::cast_dane];
  e.cast_sdph = e.cast_zakl + e.cast_dane;
  e.naz_organ = text::trim(header[fi_plat::naz_1]);
  e.id_organ = header[fi_plat::id_organ];
  e.subsystem = text::trim(row[fi_polo::subsystem]);
  e.id_apl = row[fi_polo::id_apl];
  e.kalkul_vz = row.as_stored(fi_polo::kalkul_vz);
  e.uhrazeno = header[fi_plat::cast_cel];
  e.dat_uhrady = header[fi_plat::datum];
  e.platba = ledger_subsystem::cash;
  e.uzi_dat = header[fi_plat::uzi_dat];
  e.cast_cm = header[fi_plat::cast_kc_z];
  e.mena = header[fi_plat::mena];
  e.kurz = header[fi_plat::kurz];
  e.jednotka = header[fi_plat::jednotka];
  e.dan_udaj = header[fi_plat::dan_udaj];
  const Decimal card = header[fi_plat::cast_karta];
  // "K" needs the card amount to cover the whole total: 500 of 500 gives "K", 200 of 500 gives
  // "H". The zero test keeps a document with total 0 and card 0 from being marked "K".
  e.zp_platby = !card.is_zero() && card == header[fi_plat::cast_cel] ? "K" : "H";
  e.typ_fak = header[fi_plat::typ_dok];
  e.sparovano = "U";
  e.dat_zd_pl = header[fi_plat::datum];
  e.pol_text = cash_text(header);
  e.dph_proc = row[fi_polo::dph_proc];
  e.uzi_id = header[fi_plat::uzi_id];
  return e;
}

// An empty letter searches by id and subsystem only, so a header of any type will do; otherwise
// the letter becomes the third part of the key and the type must agree as well.
std::optional<Row> invoice_header(const Table& headers, const Row& row, std::string_view letter) {
  if (letter.empty()) return headers.first(fi_hlav::IDFAK_SUBS, row[fi_radky::id_fak], row[fi_radky::subsystem]);
  return headers.first(fi_hlav::IDFAK_SUBS, row[fi_radky::id_fak], row[fi_radky::subsystem], Text(letter));
}

// The tag finds headers by id alone, so subsystem and type are compared on each candidate, and the
// first that agrees is returned. An empty letter lets any type through.
std::optional<Row> cash_header(const Table& headers, const Row& row, std::string_view letter) {
  for (const Row& header : headers.find(fi_plat::ID_DOKLAD, row[fi_polo::id_fak]))
    if (text::matches(header[fi_plat::subsystem], row[fi_polo::subsystem], text::Match::whole) &&
        (letter.empty() || text::matches(header[fi_plat::typ_dok], letter, text::Match::whole)))
      return header;
  return std::nullopt;
}

// Copies the entry field by field into a new record. A field added to DepositEntry and to the
// cursor layout has to be added here too, or the selection query will not carry it over.
void append_entry(Table& cursor, const DepositEntry& e) {
  Row r = cursor.append();
  cursor.set(r, cstav_zaloh::dat_vys, e.dat_vys);
  cursor.set(r, cstav_zaloh::cis_dok, e.cis_dok);
  cursor.set(r, cstav_zaloh::id_dok, e.id_dok);
  cursor.set(r, cstav_zaloh::cast_zakl, e.cast_zakl);
  cursor.set(r, cstav_zaloh::cast_dane, e.cast_dane);
  cursor.set(r, cstav_zaloh::cast_sdph, e.cast_sdph);
  cursor.set(r, cstav_zaloh::naz_organ, e.naz_organ);
  cursor.set(r, cstav_zaloh::id_organ, e.id_organ);
  cursor.set(r, cstav_zaloh::subsystem, e.subsystem);
  cursor.set(r, cstav_zaloh::id_apl, e.id_apl);
  cursor.set(r, cstav_zaloh::kalkul_vz, e.kalkul_vz);
  cursor.set(r, cstav_zaloh::uhrazeno, e.uhrazeno);
  cursor.set(r, cstav_zaloh::dat_uhrady, e.dat_uhrady);
  cursor.set(r, cstav_zaloh::platba, e.platba);
  cursor.set(r, cstav_zaloh::storno_id, e.storno_id);
  cursor.set(r, cstav_zaloh::uzi_dat, e.uzi_dat);
  cursor.set(r, cstav_zaloh::cast_cm, e.cast_cm);
  cursor.set(r, cstav_zaloh::mena, e.mena);
  cursor.set(r, cstav_zaloh::kurz, e.kurz);
  cursor.set(r, cstav_zaloh::jednotka, e.jednotka);
  cursor.set(r, cstav_zaloh::dan_udaj, e.dan_udaj);
  cursor.set(r, cstav_zaloh::zp_platby, e.zp_platby);
  cursor.set(r, cstav_zaloh::typ_fak, e.typ_fak);
  cursor.set(r, cstav_zaloh::sparovano, e.sparovano);
  cursor.set(r, cstav_zaloh::dat_zd_pl, e.dat_zd_pl);
  cursor.set(r, cstav_zaloh::pol_text, e.pol_text);
  cursor.set(r, cstav_zaloh::dph_vyp, e.dph_vyp);
  cursor.set(r, cstav_zaloh::dph_proc, e.dph_proc);
  cursor.set(r, cstav_zaloh::uzi_id, e.uzi_id);
}

// A file name built from a stored number must stay in its folder.
Text safe_file_name(std::string_view name) {
  Text out(name);
  for (char& c : out)
    if (c == '\\' || c == '/' || c == ':') c = '_';
  return out;
}

Date today(const Context& context) { return context.clock.local_now().date(); }

// Which invoices a debt counts: issued invoices of kinds F, Z and P not settled (mode 2 counts
// the partly paid too), by due date: in mode 0 those already due, in the others any with one.
struct DebtRule {
  Int mode;
  bool older;
  Date now;

  // Decides from the header alone whether an invoice is a debt. The tests run from type and
  // subsystem through payment state to due date, and an invoice must pass all of them.
  bool counts(const Row& h) const {
    const Text type = h[fi_hlav::typ_fak];
    if (type != "F" && type != "Z" && type != "P") return false;
    if (!text::matches(h[fi_hlav::subsystem], issued_invoices, text::Match::whole)) return false;
    const Text state = h[fi_hlav::sparovano];
    // State "S" is out in every mode, while "U" is out in modes 0 and 1 and is let through only in
    // mode 2.
    if (state == "S" || (mode < 2 && state == "U")) return false;
    const Date due = h[fi_hlav::dat_splat];
    const Date oldest = older ? Date::ymd(1900, 1, 1) : Date::ymd(1000, 1, 1);
    // An invoice due on 10 May, asked about on 10 May, counts in the older form (due <= now) but
    // not in the newer one (due < now). An empty due date counts only in the older form, and only
    // in mode 0.
    if (mode == 0) return older ? (due.empty() || due <= now) : (!due.empty() && due > oldest && due < now);
    return !due.empty() && due > oldest;
  }
};

// Works out one line of the debt list. With 1000 in cast_cel, 210 in cast_dane and 500 paid,
// celkem is 1210 and zbyva 710, the same sum that debt adds to castka_dluhu.
DebtEntry debt_entry(const Row& h, const Date& now) {
  DebtEntry e;
  e.cis_fak = h.as_stored(fi_hlav::cis_fak);
  e.dat_pr_od = h[fi_hlav::dat_pr_od];
  e.dat_splat = h[fi_hlav::dat_splat];
  e.celkem = h[fi_hlav::cast_cel] + h[fi_hlav::cast_dane];
  e.uhrazeno = h[fi_hlav::uhrazeno];
  e.zbyva = e.celkem - e.uhrazeno;
  // An empty due date has nothing to count from and gives 0. A due date of 1 May seen on 11 May
  // gives 10.
  e.dni_po_splatnosti = e.dat_splat.empty() ? 0 : e.dat_splat.days_until(now);
  e.ucet_pred = text::left(h[fi_hlav::ucet_pred], 1);
  e.dat_uhrady = h[fi_hlav::dat_uhrady];
  e.sparovano = h[fi_hlav::sparovano];
  e.zp_platby = h[fi_hlav::zp_platby];
  e.typ_fak = h[fi_hlav::typ_fak];
  return e;
}

// One record per row of an issued invoice but its cost rows: the header's fields and the row's.
void fill_invoice_cursor(Table& cursor, const std::vector<Row>& invoices, const Table& rows) {
  for (const Row& header : invoices) {
    if (!text::matches(header[fi_hlav::subsystem], issued_invoices, text::Match::whole)) continue;
    for (const Row& row : rows.find(fi_radky::ID_FAK, header[fi_hlav::id_fak])) {
      if (text::matches(row[fi_radky::druh_radku], cost_row, text::Match::whole)) continue;
      Row record = cursor.append();
      for (const FieldInfo& f : vyfakt::header_fields) cursor.set_value(record, f.name, header.value(f.name));
      // One field has a different name in the cursor than in the row table: stredis is filled from
      // stredisko. The others are copied under the same name.
      for (const FieldInfo& f : vyfakt::row_fields)
        cursor.set_value(record, f.name, row.value(f.name == vyfakt::stredis.name ? fi_radky::stredisko.name : f.name));
    }
  }
}

}  // namespace

// The layout's name is also the alias of the cursor, and dej_select_zaloh hands that alias to the
// caller in pVysledek.
const TableDef cstav_zaloh_layout{"cStav_Zaloh", cstav_zaloh::fields};
const TableDef vyfakt_layout{"vyfakt", vyfakt::fields};

// Remembers the selected alias, the hiding of deleted rows and the two comparison switches as they
// stand when the object is built. konec returns to these values, not to those in force when a
// later query begins. context.data must not be null, as it is dereferenced at once.
zalohy::zalohy(Context& context) : result{.noveID = 0}, context_(context), data_(*context.data) {
  folders = accounting_folders(context);
  pSele = data_.selected_alias();
  lsdel = data_.hide_deleted();
  lsexa = switches.prefix_comparison;
  lsans = switches.whole_query_comparison;
}

// ---- The session of the class: the six document tables, opened unless open, closed
// afterwards whoever opened them.

bool zalohy::zacatek() {
  // Settings are changed before anything is opened, so even a failed start has something to undo.
  // On false, tables opened before the failure are still open, and the caller must run konec to
  // close them.
  SessionEnvironment{data_, switches}.set_for_accounting();
  // Noted before the tables are opened, because opening them can bring in the accounting database;
  // konec makes this one current again.
  database_ = data_.current_database();
  try {
    SuiteFolder tables(context_, folders.OgCesta_data1);
    for (std::string_view alias : session_tables) {
      if (data_.is_open(alias)) continue;
      data_.open(tables.path_of(alias), {.alias = std::string(alias),
                                         .database = std::string(accounting_database),
                                         .buffering = Buffering::table_optimistic});
    }
  } catch (const Error& error) {
    // The guard has to stay in scope during the Handle call, so that the error is handled without
    // a dialog.
    DialogSuppressed quiet(context_.goEr);
    context_.goEr.Handle("zalohy", error, context_.data_session_id);
    return false;
  }
  return true;
}

// Undoes zacatek: tables first, then the database that holds them, then the settings. Each close
// is preceded by a check that the thing is open, so it also works after a start that stopped
// halfway.
void zalohy::konec() {
  for (std::string_view alias : session_tables)
    if (data_.is_open(alias)) data_.close(alias);
  // The remembered alias may be one of the tables closed just above, so it is selected only if it
  // is still open.
  if (!pSele.empty() && data_.is_open(pSele)) data_.select(pSele);
  // Tries to close the database again if it is still open after the first attempt, but gives up
  // after the second instead of looping on.
  for (int attempt = 0; attempt < 2 && data_.is_database_open(accounting_database); ++attempt)
    data_.close_database(accounting_database);
  if (!database_.empty() && data_.is_database_open(database_)) data_.set_current_database(database_);
  data_.set_hide_deleted(lsdel);
  switches.prefix_comparison = lsexa;
  switches.whole_query_comparison = lsans;
}

// Starts the session of a deposit query. A failure, of the session or of a table that it left
// closed, is reported with code 91 (and a box unless silent) and ends the session.
bool zalohy::deposit_session() {
  // Stays empty as long as nothing went wrong and so doubles as the success flag for the check
  // below.
  std::string_view failure;
  if (!zacatek()) {
    failure = result_text::tables_not_opened;
  } else {
    for (std::string_view alias : {fi_plat::table.name, fi_polo::table.name, fi_hlav::table.name, fi_radky::table.name})
      if (!data_.is_open(alias)) failure = result_text::tables_missing;
  }
  if (failure.empty()) return true;
  result.refuse(result_code::tables_not_opened, failure);
  if (!tichy_chod)
    context_.ui.message_box({.text = context_.goLn.PS("NUV151"),
                             .style = box_style::ok | box_style::stop_icon,
                             .title = context_.goLn.PS("NUV2")});
  // Runs on this failure path only. After a return of true the calling query must end the session
  // itself.
  konec();
  return false;
}

// ---- Deposits.

// Walks the rows of one job order in key order; each document yields one entry, built from its
// first row and its header.
struct zalohy::Pass {
  const Table& rows;
  const Tag& job_order_key;
  const FieldInfo& document_id;
  std::function<std::optional<Row>(const Row&)> header_of;
  std::function<Date(const Row&)> date_of;
  std::function<DepositEntry(const Row&, const Row&)> entry_of;

  void run(const Text& key, const Date& from, const Date& to, std::vector<DepositEntry>& out) const {
    std::optional<Int> last_taken;
    for (const Row& row : rows.find(job_order_key, text::Match::prefix, key)) {
      const Int id = row.value(document_id.name).get<Int>();
      // Only the last id taken is remembered, so this relies on rows of one document lying next to
      // each other. Ids 7, 7, 9 give two entries; 7, 9, 7 would give three.
      if (last_taken == id) continue;
      const std::optional<Row> header = header_of(row);
      // A row skipped here does not set last_taken, so the next row of the same document is tried
      // afresh. That matters because the header is looked up with the row's own subsystem and may
      // be found for a later row.
      if (!header || !in_range(date_of(*header), from, to)) continue;
      out.push_back(entry_of(row, *header));
      last_taken = id;
    }
  }
};

// Collects the entries of one job order: invoices first, then the fi_ cash documents, then the
// afi_ ones. The result is not sorted across these groups. It needs the session open, since
// data_.table is asked for the invoice tables directly.
std::vector<DepositEntry> zalohy::deposits_of(const Text& key, Int nOperace, bool for_selection, const Date& from,
                                              const Date& to) {
  const TypeLetters letters = letters_of(nOperace, for_selection);
  std::vector<DepositEntry> out;
  const Table& invoice_headers = data_.table(fi_hlav::table.name);
  const Pass invoices{data_.table(fi_radky::table.name),
                      fi_radky::KAL_ID_FAK,
                      fi_radky::id_fak,
                      [&](const Row& row) {
                        std::optional<Row> h = invoice_header(invoice_headers, row, letters.invoice);
                        // Reached with a second letter only for operation 4: a row without a Z
                        // header gets another chance with R.
                        if (!h && !letters.invoice_second.empty())
                          h = invoice_header(invoice_headers, row, letters.invoice_second);
                        return h;
                      },
                      [](const Row& h) { return h[fi_hlav::dat_pr_od]; },
                      [for_selection](const Row& row, const Row& header) {
                        DepositEntry e = invoice_entry(row, header);
                        if (for_selection) {  // the selection takes number and subsystem from the header
                          e.cis_dok = text::trim(header[fi_hlav::cis_fak]);
                          e.subsystem = text::trim(header[fi_hlav::subsystem]);
                        }
                        return e;
                      }};
  invoices.run(key, from, to, out);
  for (const auto& [rows, headers] :
       {std::pair{fi_polo::table.name, fi_plat::table.name}, std::pair{afi_polo::table.name, afi_plat::table.name}}) {
    // find returns a null pointer for a table that is not there, and the pair is then left out.
    // The afi_ tables are read with the field and tag definitions of the fi_ tables, so both pairs
    // must share those names.
    Table* row_table = data_.find(rows);
    Table* header_table = data_.find(headers);
    if (row_table == nullptr || header_table == nullptr) continue;
    const Pass cash{*row_table,
                    fi_polo::KAL_ID_FAK,
                    fi_polo::id_fak,
                    [&](const Row& row) { return cash_header(*header_table, row, letters.cash); },
                    [](const Row& h) { return h[fi_plat::datum]; },
                    cash_entry};
    cash.run(key, from, to, out);
  }
  return out;
}

// Fills pVysledek with the deposits of one job order. Left-out arguments widen the search:
// operation 1 takes every type, and the dates run from 1900 to the end of 2999.
bool zalohy::dej_vystavene_zalohy(std::optional<Int> nId_aplikace, std::optional<Text> cKalkul,
                                  std::optional<Int> nOperace, std::optional<Date> dDatumOd,
                                  std::optional<Date> dDatumDo) {
  if (!deposit_session()) return false;
  if (!nId_aplikace || !cKalkul) {
    konec();
    return false;
  }
  pVysledek = std::vector<DepositEntry>{};
  // The count stays at -1 until the search is done, which tells an unfinished query from one that
  // found 0 deposits.
  pocet_zaloh = -1;
  std::vector<DepositEntry> found =
      deposits_of(text::trim(*cKalkul), nOperace.value_or(1), false, dDatumOd.value_or(Date::ymd(1900, 1, 1)),
                  dDatumDo.value_or(Date::ymd(2999, 12, 31)));
  konec();
  pocet_zaloh = static_cast<Int>(found.size());
  pVysledek = std::move(found);
  return true;
}

// Runs the deposit search for each job order in the host's selection and gathers the entries in
// one cursor. Job orders are not made unique: one that stands in two rows of the selection has its
// deposits listed and counted twice.
bool zalohy::dej_select_zaloh(const std::optional<Text>& par_ico, std::optional<Int> par_idz,
                              std::optional<Text> par_select, std::optional<Int> nOperace) {
  NastavSety guard({data_, switches});
  // The customer arguments narrow nothing.
  (void)par_ico;
  (void)par_idz;
  if (!par_select || par_select->empty() || !data_.is_open(*par_select)) {
    result.refuse(result_code::no_selection, result_text::no_selection);
    return false;
  }
  const Table& selection = data_.table(*par_select);
  // A selection without this column yields no keys, and the query then succeeds with an empty
  // cursor and a count of 0.
  const bool has_key = selection.has(FieldInfo{"kalkul"});  // by name: the host's selection, of any layout
  std::vector<Text> keys;
  if (has_key)
    for (const Row& row : selection.all()) {
      const Value key = row.value("kalkul");  // by name: as above
      // Values that are not text, and blank ones, are passed over. A blank key must not get
      // through, because the rows are searched by prefix.
      if (const Text* k = key.get_if<Text>(); k && !text::trim(*k).empty()) keys.push_back(text::trim(*k));
    }

  pocet_zaloh = -1;
  pVysledek = Text(cstav_zaloh_layout.name);
  // The keys have been read by now, so the host's selection is no longer needed once the session
  // changes settings and tables. If the session fails, pocet_zaloh stays at -1.
  if (!deposit_session()) return false;
  Table& cursor = data_.create_cursor(cstav_zaloh_layout.name, cstav_zaloh_layout);
  const Date from = Date::ymd(1990, 1, 1);
  // The range ends a year ahead, so documents dated up to 365 days after today are still included.
  const Date to = today(context_).plus_days(365);
  Int count = 0;
  for (const Text& key : keys)
    for (const DepositEntry& e : deposits_of(key, nOperace.value_or(1), true, from, to)) {
      append_entry(cursor, e);
      ++count;
    }
  // Closes the six session tables; the cursor is not among them and is left for the caller.
  konec();
  pocet_zaloh = count;
  return true;
}

// A query that opens tables in the host's session puts it back as it found it: the tables it
// opened closed, the accounting database closed when it was not open, the database and the
// alias that were current made current again.
class DepositQuerySession {
 public:
  // Takes its snapshot of the host's state in the initialisers, so the object must exist before
  // the first table is opened.
  DepositQuerySession(Context& context, DataSession& data)
      : context_(context),
        data_(data),
        selected_(data.selected_alias()),
        database_(data.current_database()),
        database_was_open_(data.is_database_open(accounting_database)) {}

  // Opens the table at `suite_path` as `alias` unless the host has it open. A table that does
  // not open is told to the error handler quietly, and the session is put back: false.
  bool open(std::string_view alias, const Text& suite_path) {
    if (data_.is_open(alias)) return true;
    try {
      data_.open(real_suite_path(context_, suite_path),
                 {.alias = std::string(alias), .database = std::string(accounting_database)});
      // Recorded only after a successful open. A table the host already had open never enters the
      // list, and put_back leaves it alone.
      opened_.emplace_back(alias);
      return true;
    } catch (const Error& error) {
      DialogSuppressed quiet(context_.goEr);
      context_.goEr.Handle("zalohy", error, context_.data_session_id);
      put_back();
      return false;
    }
  }

  // Must be called by the query when it is done; nothing here does it on destruction. open calls
  // it itself when it fails, so after a false from open there is nothing left to put back.
  void put_back() {
    for (const Text& alias : opened_)
      if (data_.is_open(alias)) data_.close(alias);
    if (!database_was_open_ && data_.is_database_open(accounting_database)) {
      data_.close_database(accounting_database);
      if (!database_.empty() && data_.is_database_open(database_)) data_.set_current_database(database_);
    }
    // Comes last, after the closing of tables, so that the host's alias is the one selected in the
    // end.
    if (!selected_.empty() && data_.is_open(selected_)) data_.select(selected_);
  }

 private:
  Context& context_;
  DataSession& data_;
  Text selected_;
  Text database_;
  bool database_was_open_;
  std::vector<Text> opened_;
};

// ---- Debts.

bool zalohy::dej_dluh1(const CustomerIdent& uIdent, std::optional<Int> iTyp_ident, bool lRozpis,
                       std::optional<Int> lJen_p_splat) {
  return debt(uIdent, iTyp_ident, lRozpis, lJen_p_splat, false);
}

bool zalohy::dej_dluh(const CustomerIdent& uIdent, std::optional<Int> iTyp_ident, bool lRozpis,
                      std::optional<Int> lJen_p_splat) {
  return debt(uIdent, iTyp_ident, lRozpis, lJen_p_splat, true);
}

// The two forms differ: the older runs the class's session and ends it, counts in mode 0 also
// the invoices due today and those without a due date, takes a due date after 1900 (not 1000)
// in the other modes, and lists the invoices only when both the count and the sum are not 0.
bool zalohy::debt(const CustomerIdent& uIdent, std::optional<Int> iTyp_ident, bool lRozpis,
                  std::optional<Int> lJen_p_splat, bool older) {
  // Kind 1 means the customer is given as text and searched by ICO. Any other kind, or none at
  // all, means a numeric id. The check that follows makes sure the variant holds the matching type
  // before std::get is used.
  const bool by_number = iTyp_ident == 1;
  if ((by_number && !std::holds_alternative<Text>(uIdent)) || (!by_number && !std::holds_alternative<Int>(uIdent))) {
    result.refuse(result_code::ident_kind, result_text::type_mismatch);
    konec();
    return false;
  }
  DepositQuerySession session(context_, data_);
  if (!open_debt_headers(session, older)) {
    result.refuse(result_code::tables_not_opened, result_text::tables_not_opened);
    konec();
    return false;
  }
  // A missing mode or one outside 0 to 2 falls back to 0, so 5 behaves like 0.
  const DebtRule rule{.mode = lJen_p_splat && *lJen_p_splat >= 0 && *lJen_p_splat <= 2 ? *lJen_p_splat : 0,
                      .older = older,
                      .now = today(context_)};
  castka_dluhu = Decimal();
  poc_fak_dluh = 0;
  std::vector<DebtEntry> list;
  const Table& headers = data_.table(fi_hlav::table.name);
  RowRange customer_invoices = by_number ? headers.find(fi_hlav::ICO, text::rtrim(std::get<Text>(uIdent)))
                                         : headers.find(fi_hlav::XID_ORGAN, std::get<Int>(uIdent));
  for (const Row& h : customer_invoices) {
    if (!rule.counts(h)) continue;
    // An invoice of 1000 plus 210 with 500 paid adds 710. An overpaid one adds a negative amount
    // and lowers the sum.
    castka_dluhu += h[fi_hlav::cast_cel] + h[fi_hlav::cast_dane] - h[fi_hlav::uhrazeno];
    ++poc_fak_dluh;
    if (lRozpis) list.push_back(debt_entry(h, rule.now));
  }
  // In the older form two invoices of 710 and -710 give a count of 2 but a sum of 0, so no list is
  // handed over. pVysledek then keeps its previous content, as it also does without lRozpis.
  if (lRozpis && (!older || (poc_fak_dluh != 0 && !castka_dluhu.is_zero()))) pVysledek = std::move(list);
  // The session ends only here because the loop above still reads the headers table.
  if (older)
    konec();
  else
    session.put_back();
  return true;
}

// The older form runs the class's session; the newer opens the headers itself when the host
// has not, and says so to the error handler quietly when it cannot.
bool zalohy::open_debt_headers(DepositQuerySession& session, bool older) {
  // Here the session object is not used; konec does the cleaning up for this form.
  if (older) return zacatek() && data_.is_open(fi_hlav::table.name);
  return session.open(fi_hlav::table.name, folders.OgCesta_data + "nuvel\\fi_hlav");
}

// ---- One invoice.

bool zalohy::dej_fakturu(const std::optional<Text>& cCisFak, std::optional<Int> iIdFak,
                         const std::optional<Text>& cExpPath, const std::optional<Text>& cExpFile) {
  if (!cCisFak && !iIdFak) {
    result.refuse(result_code::argument_types, result_text::type_mismatch);
    konec();
    return false;
  }
  // Every argument that is given must be usable, even though one would be enough: number "15"
  // together with id 0 is refused.
  if ((cCisFak && text::trim(*cCisFak).empty()) || (iIdFak && *iIdFak < 1)) {
    result.refuse(result_code::argument_values, result_text::value_mismatch);
    konec();
    return false;
  }
  DepositQuerySession session(context_, data_);
  if (!open_invoice_tables(session)) {
    result.refuse(result_code::tables_not_opened, result_text::tables_not_opened);
    konec();
    return false;
  }
  Table& cursor = data_.create_cursor(vyfakt_layout.name, vyfakt_layout);
  fill_invoice_cursor(cursor, invoices_asked(cCisFak, iIdFak), data_.table(fi_radky::table.name));
  // Found means that at least one record was written, not merely that a header exists.
  const bool found = cursor.all().begin() != cursor.all().end();
  if (!found)
    result.refuse(result_code::not_found, result_text::invoice_not_found);
  else if (cExpPath && !text::trim(*cExpPath).empty())
    export_invoice(cursor, *cExpPath, cExpFile);
  session.put_back();
  return found;
}

// The invoice tables that the host has not open are opened here, and closed again at the end.
bool zalohy::open_invoice_tables(DepositQuerySession& session) {
  const Text folder = context_.goTC.cfn_dataroot + "nuvelw\\nuvel\\";
  // The rows are opened only if the headers were. If the rows fail, put_back inside open also
  // closes headers that were opened here.
  return session.open(fi_hlav::table.name, folder + Text(fi_hlav::table.name)) &&
         session.open(fi_radky::table.name, folder + Text(fi_radky::table.name));
}

// The invoice by its id, else every header with the number.
std::vector<Row> zalohy::invoices_asked(const std::optional<Text>& cCisFak, std::optional<Int> iIdFak) {
  const Table& headers = data_.table(fi_hlav::table.name);
  if (!iIdFak) return headers.find(fi_hlav::CIS_FAK, text::trim(*cCisFak)).all();
  std::vector<Row> invoices;
  if (std::optional<Row> h = headers.first(fi_hlav::XID_FAK, *iIdFak)) invoices.push_back(*h);
  return invoices;
}

// The cursor copied to a file of the folder: the given name, else "FV" and the invoice's number.
void zalohy::export_invoice(Table& cursor, const Text& path, const std::optional<Text>& cExpFile) {
  Text folder = path;
  if (!folder.ends_with('\\') && !folder.ends_with('/')) folder += '\\';
  Text file = cExpFile ? text::trim(*cExpFile) : Text{};
  if (file.empty()) {
    Text number;
    // Takes the number from the first record only, as every record repeats its header's fields.
    for (const Row& first : cursor.all()) {
      number = first[fi_hlav::cis_fak];
      break;
    }
    file = "FV" + safe_file_name(text::trim(number));
  }
  data_.copy_to(cursor, real_suite_path(context_, folder + file));
  data_.close(vyfakt_layout.name);
}

// ---- Moving a deposit to another job order.

bool zalohy::change_advance(std::optional<Int> iIdFak, std::optional<Text> cKalkul_Old, std::optional<Text> cKalkul_New,
                            std::optional<Text> cCisFak) {
  if ((!cCisFak && !iIdFak) || !cKalkul_Old || !cKalkul_New) {
    result.refuse_row_only(result_code::argument_types, result_text::type_mismatch);
    return false;
  }
  // Unlike in dej_fakturu, an id below 1 is not refused if a number is there: id 0 with number
  // "15" searches by number.
  const bool by_id = iIdFak && *iIdFak > 0;
  const bool invoice_given = by_id || (cCisFak && !text::trim(*cCisFak).empty());
  const Text old_order = text::trim(*cKalkul_Old);
  if (!invoice_given || old_order.empty() || text::trim(*cKalkul_New).empty()) {
    result.refuse_row_only(result_code::argument_values, result_text::value_mismatch);
    return false;
  }
  // Remembered so that the table is closed at the end only if it was opened here.
  const bool opened_here = !data_.is_open(fi_radky::table.name);
  if (opened_here) {
    try {
      data_.open(real_suite_path(context_, folders.OgCesta_data1 + Text(fi_radky::table.name)),
                 {.alias = std::string(fi_radky::table.name), .database = std::string(accounting_database)});
    } catch (const Error&) {
      result.refuse_row_only(result_code::rows_table_not_opened, result_text::tables_not_opened);
      return false;
    }
  }
  Table& rows = data_.table(fi_radky::table.name);
  // Needed on both routes: the search by id brings rows of other job orders, and the search by job
  // order brings rows of other invoices. The job order is compared whole and trimmed.
  auto of_the_invoice = [&](const Row& row) {
    return text::matches(row[fi_radky::subsystem], issued_invoices, text::Match::whole) &&
           text::trim(row[fi_radky::kalkul_vz]) == old_order &&
           (by_id ? row[fi_radky::id_fak] == *iIdFak : text::trim(row[fi_radky::cis_fak]) == text::trim(*cCisFak));
  };
  // The rows are gathered before any is changed, because writing a new job order alters the very
  // key that the second search walks by.
  std::vector<Row> moved;
  for (const Row& row : by_id ? rows.find(fi_radky::ID_FAK, *iIdFak) : rows.find(fi_radky::KAL_ID_FAK, old_order))
    if (of_the_invoice(row)) moved.push_back(row);

  bool ok = !moved.empty();
  if (!ok) {
    result.kodchyby = result_code::not_found;
    result.popischyby = std::string(result_text::deposit_not_found);
    context_.ui.message_box({.text = std::string(result_text::deposit_not_found),
                             .style = box_style::ok | box_style::stop_icon,
                             .title = std::string(result_text::advance_box_title)});
  } else {
    for (Row& row : moved) rows.set(row, fi_radky::kalkul_vz, *cKalkul_New);
    // The host may have the table open with or without buffering. Without it there is nothing to
    // commit; with it the changes are pending until the commit below.
    if (rows.buffering() != Buffering::none) {
      bool stored = false;
      try {
        stored = rows.commit(CommitMode::force);
      } catch (const Error&) {
      }
      // A commit that returns false and one that throws are treated alike: the pending changes are
      // dropped, so the rows keep the old job order.
      if (!stored) {
        rows.revert();
        result.refuse_row_only(result_code::advance_not_moved, result_text::advance_not_moved);
        ok = false;
      }
    }
  }
  if (opened_here) data_.close(fi_radky::table.name);
  return ok;
}

}  // namespace dilna
