// Whether a stored invoice may be opened for change, and opening it: a posted invoice loses its
// journal (where the settings allow it and its month is open) and the header is marked opened,
// to be written again as a correction, which clears the mark.
#include "accounting/writers/invoice_reopening.h"
#include "accounting/foundation/closed_months.h"
#include "accounting/foundation/document_objects.h"
#include "accounting/foundation/environment.h"
#include "accounting/foundation/input_defaults.h"
#include "accounting/foundation/result_codes.h"
#include "accounting/foundation/settings_defaults.h"
#include "accounting/foundation/table_session.h"
#include "accounting/posting/unposting.h"
#include "base/text.h"
#include "host/context.h"
#include "schema/invoices.h"
#include "schema/ledger.h"
#include "tables/connections.h"
#include "tables/data_session.h"
#include "tables/field.h"

namespace dilna {
namespace {

namespace reopening_code {
// Applies the rules for opening a stored invoice in two ways. test_otevreni takes one number,
// copies the header into the object, tests the rules and, when asked, un-posts the invoice and
// stores the opened mark. test_open_vyf takes a cursor of invoice numbers, judges each row through
// verdict_of without changing any invoice, and writes the verdicts back into the cursor. Both test
// in the same order, payment first, then posting, closed month and closed VAT period, and the
// first rule broken gives the code. A rule changed in one path has to be changed in the other as
// well.
inline constexpr Int not_found = 2;
inline constexpr Int posted_locked = 3;  // also: written in a closed month
inline constexpr Int paid = 5;
inline constexpr Int month_closed = 7;
inline constexpr Int not_stored = 99;
}  // namespace reopening_code

// The header's values for the host and a following correction.
void copy_into_inputs(InvoiceInputs& in, InvoiceWriterInputs& extra, ReloadedInvoice& loaded, const Row& h) {
  // test_otevreni calls this before it tests the rules, so the inputs hold the header's values
  // even when the opening is refused. The dates are the stored ones whatever the application,
  // unlike in the reload.
  in._cis_fak = text::trim(h[fi_hlav::cis_fak]);
  in._dat_ucto = h[fi_hlav::dat_ucto];
  in._id_organ = h[fi_hlav::id_organ];
  in._id_organk = h[fi_hlav::id_organk];
  in._objednavka = h[fi_hlav::objednavka];
  in._varib_sym = h[fi_hlav::varib_sym];
  in._konst_sym = h[fi_hlav::konst_sym];
  in._cis_u_plat = h[fi_hlav::cis_u_plat];
  in._smer_k_ban = h[fi_hlav::smer_k_ban];
  in._banka = h[fi_hlav::banka];
  in._zp_platby = h[fi_hlav::zp_platby];
  in._zp_doprav = h[fi_hlav::zp_doprav];
  in._dan_udaj = h[fi_hlav::dan_udaj];
  in._cast_cel = h[fi_hlav::cast_cel];
  in._dat_pr_od = h[fi_hlav::dat_pr_od];
  in._dat_zd_pl = h[fi_hlav::dat_zd_pl];
  in._dat_splat = h[fi_hlav::dat_splat];
  in._poc_priloh = h[fi_hlav::poc_priloh];
  in._vin_kod = h[fi_hlav::vin_kod];
  in._spz_kod = h[fi_hlav::spz_kod];
  in._zakazka = h[fi_hlav::zakazka];
  in._leasing = h[fi_hlav::leasing];
  in._stredisko = h[fi_hlav::stredisko];
  in._typ_fak = h[fi_hlav::typ_fak];
  in._dph_zak_z = h[fi_hlav::dph_zak_z];
  in._dph_zak_d = h[fi_hlav::dph_zak_d];
  in._dph_sni_z = h[fi_hlav::dph_sni_z];
  in._dph_sni_d = h[fi_hlav::dph_sni_d];
  in._dph_bez_z = h[fi_hlav::dph_bez_z];
  // A header table without both second-reduced fields states no such class.
  const bool second_reduced = h.has(fi_hlav::dph_zvl_z) && h.has(fi_hlav::dph_zvl_d);
  in._dph_zvl_z = second_reduced ? h[fi_hlav::dph_zvl_z] : Decimal{};
  in._dph_zvl_d = second_reduced ? h[fi_hlav::dph_zvl_d] : Decimal{};
  in._zaok = h[fi_hlav::zaok];
  // The header's dph_vyp goes to an input here, while the reload hands it over in ReloadedInvoice.
  in._druh_vyp_dph = h[fi_hlav::dph_vyp];
  extra._mena = Text(h[fi_hlav::mena]);
  extra._kurz = h[fi_hlav::kurz];
  extra._jednotka = h[fi_hlav::jednotka];
  extra._cast_kc_z = h[fi_hlav::cast_kc_z];
  // Set field by field, so the members not named here, such as _id_rady and _storno_text, keep
  // what the caller's structure held.
  loaded._id_fak = h[fi_hlav::id_fak];
  loaded._druh_fak = h[fi_hlav::druh_fak];
  loaded._ucet = h[fi_hlav::ucet];
  loaded._sparovano = h[fi_hlav::sparovano];
  loaded._zavod = h[fi_hlav::zavod];
  loaded._ucet_pred = h[fi_hlav::ucet_pred];
  loaded._cast_dane = h[fi_hlav::cast_dane];
  loaded._cast_sum = h[fi_hlav::cast_sum];
  loaded._proc_penal = h[fi_hlav::proc_penal];
  loaded._upominka = h[fi_hlav::upominka];
  loaded._zauctovano = h[fi_hlav::zauctovano];
  loaded._externi = h[fi_hlav::externi];
}

// An empty date means that no month has been closed. Callers must test for it before comparing.
Date closed_month(Context& context) {
  return last_closed_month(context.data->table(stav_sys::table.name), ledger_subsystem::issued_invoices)
      .value_or(Date{});
}

// Unlike a plain refusal, this one also names the invoice by its id and number, so it can be used
// only once the header is found.
bool refuse_opening(Context& context, InvoiceState& invoice, Int code, const Text& text, const Row& header) {
  refuse_write_naming(context, invoice, code, text, header[fi_hlav::id_fak], header[fi_hlav::cis_fak]);
  return false;
}

// The un-posting and the mark stored together, in a transaction of their own or the caller's.
bool open_invoice(Context& context, Row& header) {
  Connections& connections = context.data->connections();
  // Only a transaction begun here is ended or rolled back here. Inside a caller's transaction a
  // failure is just reported by false, and undoing the work is left to the caller.
  const bool own = connections.level() == 0;
  DataSession& data = *context.data;
  try {
    if (own) connections.begin();
    data.table(fi_hlav::table.name).set(header, fi_hlav::storno_dr, fi_hlav::opened_for_change);
    // The journal rows, the journal headers and the invoice header must all be stored for the
    // opening to count. The chain stops at the first failed commit, and an own transaction is then
    // rolled back, so a journal is not removed without the mark being set.
    const bool stored = data.table(uc_radky::table.name).commit(CommitMode::force) &&
                        data.table(uc_hlav::table.name).commit(CommitMode::force) &&
                        data.table(fi_hlav::table.name).commit(CommitMode::force);
    if (own) stored ? connections.end() : connections.rollback();
    return stored;
  } catch (const Error&) {
    // The level is checked again because the error may have come from begin itself or after the
    // transaction was already closed; there would then be nothing to roll back.
    if (own && connections.level() > 0) connections.rollback();
    return false;
  }
}

}  // namespace

bool test_otevreni(Context& context, InvoiceState& invoice, InvoiceWriterInputs& extra, ReloadedInvoice& loaded,
                   std::optional<Text> Xcis_fak, bool otevri_fak) {
  NastavSety guard(SessionEnvironment{*context.data, invoice.common.switches});
  DocumentResult& result = invoice.common.result;
  // No number at all is answered by code -1 without a text, before any table is opened.
  if (!Xcis_fak) {
    result.kodchyby = -1;
    return false;
  }
  if (!zacatek(context, invoice)) return refuse_write(context, invoice, 91, "Nepodařilo se otevřít tabulky.");
  default_protocol_file(context, invoice.in);
  const Text number = text::trim(*Xcis_fak);
  Table& headers = context.data->table(fi_hlav::table.name);
  std::optional<Row> found = invoice_of_number(headers, number);
  if (!found)
    return refuse_write(context, invoice, reopening_code::not_found,
                        context.goLn.PS("NUV4") + number + context.goLn.PS("NUV5"));
  Row header = *found;
  copy_into_inputs(invoice.in, extra, loaded, header);
  const Row settings = settings_row(context.data->table(uc_nast::table.name));
  auto text_of = [&](std::string_view key) { return context.goLn.PS("NUV4") + number + context.goLn.PS(key); };
  // Tested only while the host's kontrol switch is on. Any pairing state other than N counts as
  // paid, and the setting every_invoice_paid at A makes each invoice count as paid.
  if (invoice.common.kontrol && (text::trim(header[fi_hlav::sparovano]) != "N" ||
                                 setting_switch_is(settings, settings_switch::every_invoice_paid, "A")))
    return refuse_opening(context, invoice, reopening_code::paid, text_of("NUV8"), header);
  const Date closed = closed_month(context);
  // The invoice's date is taken back to the first of its month before comparing. With March closed
  // as 1 March, an invoice of 31 March becomes 1 March and is refused, while one of 1 April
  // passes.
  const bool in_closed_month = !closed.empty() && header[fi_hlav::dat_ucto].first_of_month() <= closed;
  if (header[fi_hlav::zauctovano]) {
    if (!setting_switch_is(settings, settings_switch::posted_invoice_changes, "A"))
      return refuse_opening(context, invoice, reopening_code::posted_locked, text_of("NUV100"), header);
    if (in_closed_month)
      return refuse_opening(context, invoice, reopening_code::month_closed,
                            context.goLn.PS("NUV4") + number + " je zaúčtována v uzavřeném období", header);
    // The journal is removed only on a real opening. The closed VAT period is learnt from the
    // outcome of unpost, so a mere test does not reach that refusal.
    if (otevri_fak) {
      result.kodchyby = 0;
      LedgerTables ledger{context.data->table(uc_hlav::table.name), context.data->table(uc_radky::table.name)};
      const UnpostingOutcome out = unpost(context, ledger, headers, header);
      if (out.code == result_code::closed_vat_period)
        return refuse_opening(context, invoice, result_code::closed_vat_period,
                              " účetní doklad " + number + " je v uzavřeném období DPH ", header);
    }
  } else if (in_closed_month) {
    // An invoice that was never posted has no journal to remove, yet its month still binds it. It
    // shares the code of a locked posted invoice and differs by its text.
    return refuse_opening(context, invoice, reopening_code::posted_locked,
                          context.goLn.PS("NUV4") + number + " je zapsána v uzavřeném období", header);
  }
  // Called for unposted invoices as well, since the opened mark is needed either way. For a posted
  // one it also stores the un-posting done just above.
  if (otevri_fak && !open_invoice(context, header))
    return refuse_opening(context, invoice, reopening_code::not_stored, "Fakturu se nepodařilo otevřít.", header);
  // Clears what an earlier refusal may have left in the result before the invoice's id and number
  // are handed over.
  result.kodchyby = 0;
  result.popischyby.clear();
  result.radekchyby = 0;
  result.noveID = header[fi_hlav::id_fak];
  result.noveCislo = header.as_stored(fi_hlav::cis_fak);
  return konec_lokal(context, invoice, true);
}

namespace {

// The verdict of one invoice number for `test_open_vyf`: its row code, its code for the object
// and its text; no code when the invoice may be opened.
struct Verdict {
  // The row code goes into the list and the other code into the object's result, and the two
  // number the same refusal differently. A posted invoice in a closed month has row code 4 but
  // object code 7, while row code 7 means an unposted one in a closed month, with object code 3. A
  // zero row code means the invoice passed.
  Int row_code = 0;
  Int code = 0;
  Text text;
  std::optional<Row> header;
};

// The journal of the invoice in a closed VAT period: a journal header of its number and its
// subsystem with a VAT-closing mark.
bool in_closed_vat_period(Context& context, const Row& header, const Text& number) {
  Table* journals = context.data->find(uc_hlav::table.name);
  // With no journal table at hand no closed period can be shown, and the invoice passes this rule.
  if (journals == nullptr) return false;
  const Text subsystem = text::trim(header[fi_hlav::subsystem]);
  // Journals of other subsystems may carry the same number and are skipped. The first one of the
  // invoice's own subsystem decides by its mark, and later ones are not looked at.
  for (const Row& journal : journals->find(uc_hlav::CIS_DOK, number))
    if (text::trim(journal[uc_hlav::subsystem]) == subsystem) return !text::trim(journal[uc_hlav::uzav_dph]).empty();
  return false;
}

// The rules of `test_otevreni`, read-only and always strict, with the row codes of the list.
Verdict verdict_of(Context& context, const Text& number, const Row& settings, const Date& closed) {
  auto text_of = [&](std::string_view tail) { return context.goLn.PS("NUV4") + number + Text(tail); };
  Verdict v;
  v.header = invoice_of_number(context.data->table(fi_hlav::table.name), number);
  // The one refusal without a header; the caller must check for it before taking an id or number
  // from the verdict.
  if (!v.header) return {2, reopening_code::not_found, text_of(context.goLn.PS("NUV5")), std::nullopt};
  const Row& h = *v.header;
  auto refused = [&](Int row_code, Int code, Text text) { return Verdict{row_code, code, std::move(text), h}; };
  if (text::trim(h[fi_hlav::sparovano]) != "N" || setting_switch_is(settings, settings_switch::every_invoice_paid, "A"))
    return refused(5, reopening_code::paid, text_of(context.goLn.PS("NUV8")));
  const bool in_closed_month = !closed.empty() && h[fi_hlav::dat_ucto].first_of_month() <= closed;
  if (h[fi_hlav::zauctovano]) {
    if (!setting_switch_is(settings, settings_switch::posted_invoice_changes, "A"))
      return refused(3, reopening_code::posted_locked, text_of(context.goLn.PS("NUV100")));
    if (in_closed_month) return refused(4, reopening_code::month_closed, text_of(" je zaúčtována v uzavřeném období"));
    // Read from the journal's mark, because nothing is un-posted here that could report the closed
    // period.
    if (in_closed_vat_period(context, h, number))
      return refused(93, result_code::closed_vat_period, " účetní doklad " + number + " je v uzavřeném období DPH ");
  } else if (in_closed_month) {
    return refused(7, reopening_code::posted_locked, text_of(" je zapsána v uzavřeném období"));
  }
  // Both codes are still zero here and the header is set, which is how the caller recognises an
  // invoice that may be opened.
  return v;
}

// The list's verdict columns, added where the caller's cursor lacks them: the cursor is made
// again under its name with all its rows.
Table& with_verdict_columns(DataSession& data, const std::string& alias) {
  Table& list = data.table(alias);
  // Starts from the caller's own columns, so their layout and order stay and the verdict columns
  // come after them.
  std::vector<FieldInfo> fields(list.fields().begin(), list.fields().end());
  bool missing = false;
  for (const FieldInfo& column : reopening_list::verdict_columns)
    if (!list.has(column)) {
      fields.push_back(column);
      missing = true;
    }
  if (!missing) return list;
  // The rows are taken out before the cursor is made again under the same alias, which replaces
  // the table they come from.
  const std::vector<Row> rows = list.all().all();
  // The column names are copied into strings of their own, and the fields then point to these, so
  // that they do not depend on the table being replaced. The strings must live until the new
  // cursor is made.
  const std::vector<std::string> names = [&] {
    std::vector<std::string> n;
    n.reserve(fields.size());
    for (const FieldInfo& f : fields) n.emplace_back(f.name);
    return n;
  }();
  for (std::size_t i = 0; i < fields.size(); ++i) fields[i].name = names[i];
  Table& rebuilt = data.create_cursor(alias, TableDef{.name = alias, .fields = fields});
  for (const Row& row : rows) {
    Row copy = rebuilt.append();
    rebuilt.copy_fields(copy, row);
    for (const FieldInfo& column : reopening_list::verdict_columns)
      if (!row.has(column))
        rebuilt.set_value(copy, column.name,
                          column.kind == FieldKind::logical   ? Value(false)
                          : column.kind == FieldKind::integer ? Value(Int{0})
                                                              : Value(Text{}));
  }
  return rebuilt;
}

}  // namespace

bool test_open_vyf(Context& context, InvoiceState& invoice, const std::optional<Text>& par_ico,
                   std::optional<Int> par_idz, const std::optional<Text>& par_select) {
  NastavSety guard(SessionEnvironment{*context.data, invoice.common.switches});
  invoice.common.kontrol = true;
  DocumentResult& result = invoice.common.result;
  DataSession& data = *context.data;
  const Text alias = text::trim(par_select.value_or(Text{}));
  // Only a cursor is accepted, because the list may be made again under its name and is written
  // to; a stored table must not be treated so.
  if (alias.empty() || data.find(alias) == nullptr || !data.find(alias)->is_cursor()) {
    result.refuse(-1, "Chybi select");
    return false;
  }
  // One of the two must be given, a non-blank par_ico or a par_idz of at least 1. They are only
  // checked for presence and do not narrow the list.
  if (text::trim(par_ico.value_or(Text{})).empty() && par_idz.value_or(0) < 1) {
    result.refuse(-1, "Chybne zadane parametry");
    return false;
  }
  default_protocol_file(context, invoice.in);
  // The tables are opened only when one of the three needed for the verdicts is not open yet.
  if ((data.find(fi_hlav::table.name) == nullptr || data.find(stav_sys::table.name) == nullptr ||
       data.find(uc_nast::table.name) == nullptr) &&
      !zacatek(context, invoice)) {
    result.refuse(result_code::tables_not_opened, "Nepodařilo se otevřít tabulky.");
    return false;
  }
  Table& list = with_verdict_columns(data, alias);
  // The settings and the closed month are read once, so all rows of the list are judged by the
  // same state.
  const Row settings = settings_row(data.table(uc_nast::table.name));
  const Date closed = closed_month(context);
  bool all_passed = true;
  // Walks over a collected set of rows, as the loop itself writes into the list.
  for (Row row : list.all().all()) {
    // by name: the host's list of any layout, with the verdict columns added to it
    const Value given = row.value("cis_fak");  // by name: as above
    // A value that is not a text is treated as a blank number.
    const Text number = given.get_if<Text>() != nullptr ? text::trim(*given.get_if<Text>()) : Text{};
    const Verdict v = verdict_of(context, number, settings, closed);
    if (v.row_code == 0) {
      // A passed row gets only its flag; the code and text columns are written for refused rows.
      list.set(row, reopening_list::stav, true);
      result.noveID = (*v.header)[fi_hlav::id_fak];
      result.noveCislo = (*v.header)[fi_hlav::cis_fak];
      continue;
    }
    all_passed = false;
    list.set(row, reopening_list::stav, false);
    list.set(row, reopening_list::stav_kod, v.row_code);
    list.set(row, reopening_list::stav_txt, v.text);
    // Each refusal overwrites the one before, so the object ends with the last refused row's code
    // and text, even when later rows pass. The details of the others are found in the list.
    result.refuse(v.code, v.text);
    // A number that was not found leaves the id and number of an earlier row in the result.
    if (v.header) {
      result.noveID = (*v.header)[fi_hlav::id_fak];
      result.noveCislo = (*v.header)[fi_hlav::cis_fak];
    }
  }
  // True only when no row was refused, which also holds for an empty list.
  return all_passed;
}

}  // namespace dilna
