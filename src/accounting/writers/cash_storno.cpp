// A storno of a stored cash document: a reversing document in the same direction that negates
// the source's header and rows, under its own number, posted and registered like any other. The
// source keeps its posting; both headers are marked reversed. What the source booked elsewhere
// is undone by the reversal itself: an advance gets a negative register row, applied deposits
// return to the register, an invoice payment gets a negative payment row.
#include "accounting/foundation/closed_months.h"
#include "accounting/foundation/settings_defaults.h"
#include "accounting/foundation/table_session.h"
#include "accounting/writers/cash_write.h"
#include "base/text.h"
#include "host/context.h"
#include "schema/cash.h"
#include "schema/code_lists.h"
#include "schema/invoices.h"
#include "schema/ledger.h"
#include "schema/open_items.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna {
namespace {

bool in_closed_month(CashWrite& write, const Date& date) {
  const std::optional<Date> closed = last_closed_month(write.table(stav_sys::table.name), ledger_subsystem::cash);
  return closed && !closed->empty() && date.first_of_month() <= *closed;
}

// The source by its exact number, within the desk when the call names one.
bool find_source(CashWrite& write, const Text& number, Row& source) {
  const Text desk = text::trim(write.in()._pokladna_cis.value_or(Text{}));
  std::vector<Row> found;
  for (const Row& h : write.table(fi_plat::table.name).find(fi_plat::CIS_DOKLAD, number))
    if (is_pok(h[fi_plat::subsystem]) && text::trim(h[fi_plat::cis_doklad]) == number &&
        (desk.empty() || text::trim(h[fi_plat::ucet]) == desk))
      found.push_back(h);
  if (found.size() != 1) return false;
  source = found.front();
  return true;
}

// An advance that a later document has applied can only be reversed once that application is:
// what its register rows have applied, net of reversed applications.
bool advance_applied(CashWrite& write, const Row& source) {
  if (text::trim(source[fi_plat::typ_dok]) != "Z") return false;
  Decimal applied;
  for (const Row& row : write.table(fi_zaloh::table.name).find(fi_zaloh::ID_ZAL, source[fi_plat::id_doklad]))
    if (is_pok(row[fi_zaloh::subsystem_zal])) applied += row[fi_zaloh::zapocteno];
  return !applied.is_zero();
}

// The invoice that the source paid: its payment row in the open items.
Int paid_invoice(CashWrite& write, const Row& source) {
  for (const Row& row : write.table(fi_parov::table.name).find(fi_parov::XID_2, source[fi_plat::id_radek]))
    if (is_pok(row[fi_parov::subsystem_2]) &&
        text::trim(row[fi_parov::subsystem_1]) == ledger_subsystem::issued_invoices)
      return row[fi_parov::id_doklad_1];
  return 0;
}

// The note names the reversed document, or carries its fiscal receipt id for the device.
Text storno_note(const Row& source) {
  if (std::optional<Text> receipt = fiscal_receipt_id(source)) return *receipt;
  return "storno dokladu č. " + text::trim(source[fi_plat::cis_doklad]) + ".";
}

// A deduction row's deposit, from the application the source recorded in the register.
void return_deposit(CashWrite& write, const Row& from, const Row& row) {
  const Text number = text::trim(from[fi_polo::parov_sym]);
  for (const Row& applied : write.table(fi_zaloh::table.name).find(fi_zaloh::XID_FAK, from[fi_polo::id_fak]))
    if (is_pok(applied[fi_zaloh::subsystem_fak]) && text::trim(applied[fi_zaloh::cis_zal]) == number) {
      apply_deposit_in_register(write, applied[fi_zaloh::id_zal], text::trim(applied[fi_zaloh::subsystem_zal]),
                                row[fi_polo::cast_b_d],
                                write.foreign ? std::optional(row[fi_polo::cast_cm]) : std::nullopt);
      return;
    }
}

struct Storno {
  CashWrite& write;
  Row source;
  Date date;
  Int invoice = 0;  // the invoice the source paid
};

bool check_and_prepare(Storno& s) {
  CashWrite& write = s.write;
  const Text number = text::trim(write.args.cis_opr_dok.value_or(Text{}));
  if (number.empty()) return refuse(write, cash_code::storno_no_number, cash_text::storno_no_number);
  if (!find_source(write, number, s.source))
    return refuse(write, cash_code::storno_not_found, std::string(cash_text::storno_not_found) + number);
  if (s.source[fi_plat::stornovany])
    return refuse(write, cash_code::storno_reversed, std::string(cash_text::storno_reversed) + number);
  if (advance_applied(write, s.source))
    return refuse(write, cash_code::storno_applied_advance, std::string(cash_text::storno_applied_advance) + number);
  if (s.source[fi_plat::zauctovano] && in_closed_month(write, s.source[fi_plat::datum]))
    return refuse(write, cash_code::storno_posted_closed, cash_text::storno_posted_closed);
  CashInputs& in = write.in();
  const Date today = write.context.clock.local_now().date();
  s.date = in._datum && !in._datum->empty() ? *in._datum : today;
  s.date = std::max(s.date, s.source[fi_plat::datum]);
  if (write.cash.common.kontrol && in_closed_month(write, s.date))
    return refuse(write, cash_code::storno_closed_month, cash_text::storno_closed_month);

  // The reversal's inputs, as the shared stages read them.
  write.desk = text::trim(s.source[fi_plat::ucet]);
  in._pokladna_cis = write.desk;
  in._datum = s.date;
  in._dat_ucto = s.date.first_of_month();
  in._druh_platby = text::trim(s.source[fi_plat::druh_platby]);
  in._typ_dok = text::trim(s.source[fi_plat::typ_dok]);
  in._cast_cel = -s.source[fi_plat::cast_cel];
  // A foreign document's reversal gives the desk's balance in its currency back as well.
  write.foreign = !text::trim(s.source[fi_plat::mena]).empty();
  write.writer._cast_kc_z = -s.source[fi_plat::cast_kc_z];
  s.invoice = paid_invoice(write, s.source);
  if (s.source[fi_plat::fiskal] > 0 && write.context.goTC.iNarodSpec == national_variant::czech) in._eet_gener = true;

  return choose_series(write, s.source[fi_plat::id_rady]);
}

void write_reversed_header(Storno& s) {
  CashWrite& write = s.write;
  Table& headers = write.table(fi_plat::table.name);
  headers.set(s.source, fi_plat::stornovany, true);
  Row h = headers.append(s.source);
  auto set = [&](const auto& field, const auto& value) { headers.set(h, field, value); };
  const std::optional<Row> line = write.table(fi_fina::table.name).first(fi_fina::ID_DOKLAD, write.document_id);
  set(fi_plat::id_doklad, write.document_id);
  set(fi_plat::cis_doklad, write.number);
  set(fi_plat::id_rady, write.series);
  set(fi_plat::datum, s.date);
  set(fi_plat::p_plat_dne, line ? (*line)[fi_fina::p_plat_dne] : Int{1});
  set(fi_plat::dat_ucto, s.date.first_of_month());
  set(fi_plat::dat_dane, s.date.first_of_month());
  for (const auto& amount : {fi_plat::cast_cel, fi_plat::cast_b_d, fi_plat::cast_dane, fi_plat::cast_karta,
                             fi_plat::cast_sek, fi_plat::cast_strav, fi_plat::cast_kc_z})
    set(amount, -s.source[amount]);
  set(fi_plat::poznamka, storno_note(s.source));
  set(fi_plat::stornovany, true);
  set(fi_plat::zauctovano, false);
  set(fi_plat::fiskal, Int{0});
  set(fi_plat::guid, Text{});
  set(fi_plat::evc_dok, Text{});
  set(fi_plat::uzi_id, write.context.goTC.uzi_id);
  set(fi_plat::uzi_dat, write.context.clock.local_now());
  write.result().noveID = write.document_id;
  write.result().noveCislo = write.number;
  write.result().kodchyby = result_code::ok;
}

// The source's rows negated; quantities keep their sign. An applied deposit goes back to the
// register with the negated amount.
void write_reversed_rows(Storno& s) {
  CashWrite& write = s.write;
  Table& rows = write.table(fi_polo::table.name);
  std::vector<Row> source_rows;
  for (const Row& row : rows.find(fi_polo::ID_FAK, s.source[fi_plat::id_doklad]))
    if (is_pok(row[fi_polo::subsystem])) source_rows.push_back(row);
  for (const Row& from : source_rows) {
    Row row = rows.append(from);
    rows.set(row, fi_polo::id_fak, write.document_id);
    rows.set(row, fi_polo::cis_dok, write.number);
    rows.set(row, fi_polo::dat_ucto, s.date.first_of_month());
    for (const auto& amount : {fi_polo::cena_jed, fi_polo::cast_b_d, fi_polo::cast_dph, fi_polo::cast_cm})
      rows.set(row, amount, -from[amount]);
    if (text::trim(from[fi_polo::pol_cislo]) == "u") rows.set(row, fi_polo::pol_cislo, Text{});
    if (text::trim(from[fi_polo::druh_radku]) == row_kind::deposit) return_deposit(write, from, row);
  }
}

// A reversed advance leaves the register with a negative row of its own.
void unregister_advance(Storno& s) {
  CashWrite& write = s.write;
  if (text::trim(s.source[fi_plat::typ_dok]) != "Z") return;
  Table& deposits = write.table(fi_zaloh::table.name);
  std::optional<Row> entry;
  for (const Row& row : deposits.find(fi_zaloh::ID_ZAL, s.source[fi_plat::id_doklad]))
    if (is_pok(row[fi_zaloh::subsystem_zal])) entry = row;
  Row row = deposits.append();
  auto set = [&](const auto& field, const auto& value) { deposits.set(row, field, value); };
  if (entry) set(fi_zaloh::ucet, text::trim((*entry)[fi_zaloh::ucet]));
  set(fi_zaloh::strana, Text("D"));
  set(fi_zaloh::id_zal, write.document_id);
  set(fi_zaloh::subsystem_zal, Text(ledger_subsystem::cash));
  set(fi_zaloh::cis_zal, write.number);
  set(fi_zaloh::varib_zal, text::trim(s.source[fi_plat::varib_sym]));
  set(fi_zaloh::datum_zal, s.date);
  set(fi_zaloh::castka, -s.source[fi_plat::cast_b_d]);
  set(fi_zaloh::uzi_id, write.context.goTC.uzi_id);
  set(fi_zaloh::uzi_dat, write.context.clock.local_now());
}

}  // namespace

bool reverse_cash_document(CashWrite& write) {
  CashInputs& in = write.in();
  const bool eet_gener = in._eet_gener;
  const std::optional<Int> invoice = in._id_uhraditfa;
  const auto restore = [&](bool outcome) {
    in._eet_gener = eet_gener;
    in._id_uhraditfa = invoice;
    return outcome;
  };
  write.rule_books =
      AccountRuleBooks::read(write.table(ci_polo::table.name), settings_row(write.table(uc_nast::table.name)));
  Storno s{.write = write};
  if (!check_and_prepare(s)) return restore(false);
  write_balance_line(write);
  write_reversed_header(s);
  if (s.invoice != 0) {
    // The payment is undone by a negative payment, which also writes the document's one row.
    in._id_uhraditfa = s.invoice;
    if (!uhradadokladu(write))
      return restore(refuse(write, cash_code::payment_not_written, cash_text::payment_not_written));
  } else {
    write_reversed_rows(s);
  }
  unregister_advance(s);
  post_cash_document(write);
  return restore(number_and_end(write));
}

}  // namespace dilna
