// `zapisdoklad` of the cash document: the opening checks, the desk and series, the running
// balance line and the header, and the stages in order.
#include <fmt/format.h>

#include <charconv>
#include <limits>
#include <utility>

#include "accounting/foundation/code_lists.h"
#include "accounting/foundation/document_objects.h"
#include "accounting/foundation/environment.h"
#include "accounting/foundation/header_checks.h"
#include "accounting/foundation/input_defaults.h"
#include "accounting/foundation/settings_defaults.h"
#include "accounting/foundation/table_session.h"
#include "accounting/writers/cash_write.h"
#include "accounting/writers/missing_values.h"
#include "base/text.h"
#include "host/cards.h"
#include "host/context.h"
#include "host/table_homes.h"
#include "schema/cash.h"
#include "schema/code_lists.h"
#include "schema/invoices.h"
#include "schema/ledger.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna {

Table& CashWrite::table(std::string_view alias) { return context.data->table(alias); }

Row CashWrite::header() {
  std::optional<Row> row = table(fi_plat::table.name).first(fi_plat::ID_DOKLAD, document_id);
  return row ? std::move(*row) : table(fi_plat::table.name).blank();
}

bool refuse(CashWrite& write, Int code, std::string_view text, Int row) {
  return refuse_write(write.context, write.cash, code, text, row);
}

namespace {

// The temporary number: "New" and eight characters of the clock, with a counter so that two
// documents of one second differ. Records are found by the document's id, so the number only
// has to tell this write's records apart from other documents' records with the same id.
Text temporary_number(Context& context) {
  std::uint64_t value =
      static_cast<std::uint64_t>(context.clock.now().unix_seconds()) * 64 + (context.temporary_numbers++ % 64);
  static constexpr char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string tail(8, '0');
  for (int i = 7; i >= 0; --i, value /= 36) tail[static_cast<std::size_t>(i)] = digits[value % 36];
  return "New" + tail;
}

// A non-tax document posts no VAT, so the stated bases and VAT other than the exempt base
// count as none; otherwise the VAT rounding rows would add VAT the posting leaves out.
void clear_stated_vat(CashInputs& in) {
  for (std::optional<Decimal>* stated :
       {&in._dph_zak_z, &in._dph_zak_d, &in._dph_sni_z, &in._dph_sni_d, &in._dph_zvl_z, &in._dph_zvl_d})
    *stated = Decimal{};
}

// A series id kept as text in a code list; 0 when it is none.
Int whole_number(const Text& value) {
  const Text t = text::trim(value);
  Int number = 0;
  std::from_chars(t.data(), t.data() + t.size(), number);
  return number;
}

}  // namespace

std::optional<Text> fiscal_receipt_id(const Row& header) {
  const Text guid = text::trim(header[fi_plat::guid]);
  if (!text::starts_with(text::upper(guid), "O-")) return std::nullopt;
  return guid;
}

bool open_and_check_cash(CashWrite& write) {
  if (!start_write(write.context, write.cash, write.args.kontrolaVazeb.value_or(0) == 1)) return false;
  write.cost = {};
  if (!pocat_kontrol(write.context, write.cash) || write.result().refused())
    return konec_lokal(write.context, write.cash, false);
  if (write.args.oprava) return refuse(write, cash_code::correction_not_built, cash_text::correction_not_built);
  if (write.args.storno) return true;  // a storno checks its source, not the header
  if (!poc_kont_hlav(write.context, write.cash) || write.result().refused())
    return konec_lokal(write.context, write.cash, false);
  CashInputs& in = write.in();
  if (!write.tax_document()) clear_stated_vat(in);
  write.rule_books =
      AccountRuleBooks::read(write.table(ci_polo::table.name), settings_row(write.table(uc_nast::table.name)));
  return true;
}

std::optional<Row> cash_application_row(CashWrite& write) {
  const CashInputs& in = write.in();
  const ApplicationKey key{.application = in._id_aplikace.value_or(0),
                           .operation = in._id_operace.value_or(0),
                           .job_order = trimmed(in._zakazka),
                           .customer_group = trimmed(in._skup_zak),
                           .cost_centre = trimmed(in._stredisko)};
  const std::vector<ApplicationRowStep> steps = {
      {.series = SeriesTest::two}, {.series = SeriesTest::one}, {.series = SeriesTest::empty}, {.operation = false}};
  return search_application_rows(*write.code_list(code_list::application_settings), key, steps);
}

bool choose_desk(CashWrite& write) {
  CashInputs& in = write.in();
  write.desk = trimmed(in._pokladna_cis);
  if (write.desk.empty())
    if (std::optional<Row> row = cash_application_row(write)) write.desk = text::trim((*row)[ci_polo::hod3]);
  if (write.desk.empty()) return refuse(write, cash_code::no_desk, cash_text::no_desk);
  in._pokladna_cis = write.desk;
  return true;
}

bool choose_series(CashWrite& write, Int reversed_series) {
  write.series = write.in()._id_cisrady.value_or(0);
  if (write.series <= 0) write.series = reversed_series;
  if (write.series <= 0) {
    // Expenses have a series of their own when the settings number them apart.
    const Row settings = settings_row(write.table(uc_nast::table.name));
    const bool expense_series = !write.receipt() && settings[uc_nast::po_cislovani] == 2;
    if (const std::optional<Row> desk =
            code_list_row(write.table(ci_polo::table.name), code_list::cash_desks, write.desk))
      write.series = whole_number((*desk)[expense_series ? ci_polo::hod3 : ci_polo::hod2]);
  }
  NumberResult answer;
  write.context.goTC.DoklRady_Cislovac(*write.context.data)->CisloDokladu(write.series, number_request::test, answer);
  if (!answer.ok()) return refuse(write, cash_code::numbering_failed, cash_text::series_refused);
  write.number = temporary_number(write.context);
  return true;
}

namespace {

// Moves the desk's lines dated after `date` by `home` in the home currency and `foreign` in the
// desk's currency, newest first, until the lines of that date: the balance queries read the
// desk's last line, so a back-dated document must reach it. The walk reads batch by batch and
// stops there, so the desk's older lines, years of them, are not read.
void shift_later_lines(Table& lines, const Text& desk, const Date& date, const Decimal& home, const Decimal& foreign) {
  if (home.is_zero() && foreign.is_zero()) return;
  for (Row later : lines.find(fi_fina::SS_UC_DAT.descending_order(), Text(ledger_subsystem::cash), desk)) {
    if (later[fi_fina::datum] <= date) break;
    lines.set(later, fi_fina::poc_stav, later[fi_fina::poc_stav] + home);
    lines.set(later, fi_fina::kon_stav, later[fi_fina::kon_stav] + home);
    if (!foreign.is_zero()) lines.set(later, fi_fina::kon_stavcm, later[fi_fina::kon_stavcm] + foreign);
  }
}

}  // namespace

// The desk's line of the running balance. It follows the desk's line before it by date and
// position, and moves the desk by the stated total until the rows' sum replaces it.
void write_balance_line(CashWrite& write) {
  WriteGate& gate = Installation::containing(table_path(write.context.goTC, fi_fina::table))->gate();
  write.gate.emplace(gate);
  write.reads.keep_under(gate);
  CashInputs& in = write.in();
  Table& lines = write.table(fi_fina::table.name);
  const Date date = in._datum.value_or(Date{});
  const Text pok{ledger_subsystem::cash};
  Int position = 1;
  Decimal opening, opening_foreign;
  const std::optional<Row> before =
      lines.nearest(fi_fina::SS_UC_DAT.descending_order(), pok, write.desk, date, std::numeric_limits<Int>::max());
  if (before && text::trim((*before)[fi_fina::subsystem]) == pok &&
      text::trim((*before)[fi_fina::ucet]) == write.desk) {
    opening = (*before)[fi_fina::kon_stav];
    opening_foreign = (*before)[fi_fina::kon_stavcm];
    if ((*before)[fi_fina::datum] == date) position = (*before)[fi_fina::p_plat_dne] + 1;
  }
  // The desk's balance in its currency moves only with documents in a foreign currency.
  const Decimal foreign = write.foreign ? write.writer._cast_kc_z.value_or(Decimal{}).money() : Decimal{};
  const Decimal foreign_move = write.receipt() ? foreign : -foreign;

  Row line = lines.append();
  lines.set(line, fi_fina::cis_doklad, write.number);
  lines.set(line, fi_fina::subsystem, pok);
  lines.set(line, fi_fina::ucet, write.desk);
  lines.set(line, fi_fina::datum, date);
  lines.set(line, fi_fina::p_plat_dne, position);
  lines.set(line, fi_fina::poc_stav, opening);
  lines.set(line, fi_fina::kon_stav, opening);
  lines.set(line, fi_fina::kon_stavcm, opening_foreign + foreign_move);
  write.document_id = line[fi_fina::id_doklad];
  shift_later_lines(lines, write.desk, date, Decimal{}, foreign_move);
  set_desk_movement(write, in._cast_cel.value_or(Decimal{}).money());
}

void set_desk_movement(CashWrite& write, const Decimal& total) {
  Table& lines = write.table(fi_fina::table.name);
  std::optional<Row> line = lines.first(fi_fina::ID_DOKLAD, write.document_id);
  if (!line) return;
  const Decimal before = (*line)[fi_fina::pri_kredit] - (*line)[fi_fina::vyd_debet];
  const Decimal move = write.receipt() ? total : -total;
  lines.set(*line, fi_fina::pri_kredit, write.receipt() ? total : Decimal{});
  lines.set(*line, fi_fina::vyd_debet, write.receipt() ? Decimal{} : total);
  lines.set(*line, fi_fina::kon_stav, (*line)[fi_fina::poc_stav] + move);
  shift_later_lines(lines, write.desk, (*line)[fi_fina::datum], move - before, Decimal{});
}

namespace {

// A payment of an invoice that the host left unclassified is "UHRADA FA" where the list has it.
Text classification(CashWrite& write) {
  const Text given = trimmed(write.in()._zarazeni);
  if (!given.empty() || !write.pays_invoice()) return given;
  // The list's code is matched in any letter case.
  for (const Row& row : code_list_rows(write.table(ci_polo::table.name), code_list::cash_classifications))
    if (text::upper(text::trim(row[ci_polo::cislo_po])) == "UHRADA FA") return Text("UHRADA FA");
  return Text{};
}

// A payment without a variable symbol takes the invoice's, which the receipt prints.
Text variable_symbol(CashWrite& write) {
  const Text given = trimmed(write.in()._varib_sym);
  if (!given.empty() || !write.pays_invoice()) return given;
  for (const Row& invoice :
       write.table(fi_hlav::table.name).find(fi_hlav::XID_FAK, write.in()._id_uhraditfa.value_or(0)))
    if (text::trim(invoice[fi_hlav::subsystem]) == ledger_subsystem::issued_invoices)
      return text::trim(invoice[fi_hlav::varib_sym]);
  return given;
}

// A credit document refers to the earlier document `_id_old_dok`: its note carries the receipt
// id the earlier one got from the fiscal device, or else names it when the host gave no note.
Text note(CashWrite& write) {
  const Text given = trimmed(write.in()._poznamka);
  const Int earlier_id = write.in()._id_old_dok.value_or(0);
  if (earlier_id <= 0) return given;
  for (const Row& earlier : write.table(fi_plat::table.name).find(fi_plat::ID_DOKLAD, earlier_id)) {
    if (text::trim(earlier[fi_plat::subsystem]) != ledger_subsystem::cash) continue;
    if (std::optional<Text> receipt = fiscal_receipt_id(earlier)) return *receipt;
    return given.empty() ? "Dobropis k " + text::trim(earlier[fi_plat::cis_doklad]) : given;
  }
  return given;
}

// The customer's identity and main address from the host's card, as a customer change of a
// cash document writes them; blank without a customer or without cards.
void write_customer_block(CashWrite& write, Table& headers, Row& header) {
  const Int customer = write.in()._id_organ.value_or(0);
  CustomerCards* cards = write.context.goTC.customers;
  if (customer <= 1 || cards == nullptr) return;
  CustomerCard card = cards->Zakaznik_Karta(customer, 2, 1, write.context.data);
  if (card.z_id <= 1) return;
  card.iAdresaIndex = address_index::main;
  const CardAddress& a = card.address();
  auto set = [&](const Field<Text>& field, const std::string& value) { headers.set(header, field, value); };
  set(fi_plat::ico, card.z_ico);
  set(fi_plat::dic, card.z_dic);
  set(fi_plat::naz_1, a.za_firma1);
  set(fi_plat::naz_2, a.za_firma2);
  set(fi_plat::ulice1, a.za_ulice1);
  set(fi_plat::ulice2, a.za_ulice2);
  set(fi_plat::psc, a.za_psc);
  set(fi_plat::misto, a.za_misto);
  set(fi_plat::stat, a.za_stat);
  headers.set(header, fi_plat::fyz_osoba, static_cast<Int>(card.z_pf));
  // A natural person, or a card without a name line, is named by its contact person.
  const bool natural = card.z_pf == legal_form_natural_person;
  if (!natural && !(card.z_pf == 0 && text::trim(a.za_firma1).empty())) return;
  const CardContact& c = card.contact();
  set(fi_plat::naz_1, text::trim(c.zk_titul1) + " " + text::trim(c.zk_prijmeni) + " " + text::trim(c.zk_jmeno1) + " " +
                          text::trim(c.zk_titul2));
}

}  // namespace

void write_cash_header(CashWrite& write) {
  CashInputs& in = write.in();
  Table& headers = write.table(fi_plat::table.name);
  Row h = headers.append();
  auto set = [&](const auto& field, const auto& value) { headers.set(h, field, value); };
  const Date date = in._datum.value_or(Date{});
  const std::optional<Row> balance = write.table(fi_fina::table.name).first(fi_fina::ID_DOKLAD, write.document_id);
  set(fi_plat::id_doklad, write.document_id);
  set(fi_plat::subsystem, Text(ledger_subsystem::cash));
  set(fi_plat::ucet, write.desk);
  set(fi_plat::datum, date);
  set(fi_plat::p_plat_dne, balance ? (*balance)[fi_fina::p_plat_dne] : Int{1});
  set(fi_plat::cis_doklad, write.number);
  set(fi_plat::evc_dok, trimmed(in._evc_dok));
  set(fi_plat::id_rady, write.series);
  set(fi_plat::druh_platby, trimmed(in._druh_platby));
  set(fi_plat::typ_dok, trimmed(in._typ_dok));
  set(fi_plat::dan_udaj, trimmed(in._dan_udaj));
  set(fi_plat::zarazeni, classification(write));
  set(fi_plat::ucel, trimmed(in._ucel));
  set(fi_plat::poznamka, note(write));
  set(fi_plat::varib_sym, variable_symbol(write));
  set(fi_plat::konst_sym, trimmed(in._konst_sym));
  set(fi_plat::cis_u_plat, trimmed(in._cis_u_plat));
  set(fi_plat::smer_k_ban, trimmed(in._smer_k_ban));
  set(fi_plat::cast_cel, in._cast_cel.value_or(Decimal{}));
  set(fi_plat::cast_karta, in._castka_karta.value_or(Decimal{}));
  set(fi_plat::cast_sek, in._castka_sek.value_or(Decimal{}));
  set(fi_plat::cast_strav, in._castka_strav.value_or(Decimal{}));
  set(fi_plat::mena, write.writer._mena.value_or(Text{}));
  set(fi_plat::kurz, write.writer._kurz.value_or(Decimal{}));
  set(fi_plat::jednotka, write.writer._jednotka.value_or(0));
  set(fi_plat::cast_kc_z, write.writer._cast_kc_z.value_or(Decimal{}));
  set(fi_plat::dat_ucto, in._dat_ucto.value_or(Date{}));
  set(fi_plat::dat_dane, date);
  set(fi_plat::id_organ, in._id_organ.value_or(0));
  write_customer_block(write, headers, h);
  set(fi_plat::uzi_id, write.context.goTC.uzi_id);
  set(fi_plat::uzi_dat, write.context.clock.local_now());
  write.result().noveID = write.document_id;
  write.result().noveCislo = write.number;
  write.result().kodchyby = result_code::ok;
}

bool zapisdoklad(Context& context, CashState& cash, CashWriteArguments args, CashWriterInputs& writer) {
  NastavSety guard(SessionEnvironment{*context.data, cash.common.switches});
  CashWrite write{.context = context, .cash = cash, .args = std::move(args), .writer = writer};
  if (!open_and_check_cash(write)) return false;
  if (write.args.storno) return reverse_cash_document(write);
  if (!check_currency_and_totals(write)) return false;
  if (!choose_desk(write) || !choose_series(write)) return false;
  if (!write.pays_invoice() && !check_cash_lines(write)) return false;
  if (!write.pays_invoice() && !sum_cash_lines(write)) return false;
  write_balance_line(write);
  write_cash_header(write);
  if (write.pays_invoice()) {
    if (!uhradadokladu(write)) return refuse(write, cash_code::payment_not_written, cash_text::payment_not_written);
  } else {
    write_cash_rows(write);
  }
  if (!close_cash_rows(write)) return false;
  post_cash_document(write);
  return number_and_end(write);
}

}  // namespace dilna
