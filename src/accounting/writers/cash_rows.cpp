// The rows of a cash document: the item lines summed and taxed by VAT class, one stored row per
// line with its VAT code and accounts, then pairing symbols, VAT and total rounding rows, the
// header totals from the rows, and the posting.
#include "accounting/foundation/code_lists.h"
#include "accounting/foundation/rounding_rows.h"
#include "accounting/foundation/settings_defaults.h"
#include "accounting/foundation/vat_check.h"
#include "accounting/posting/pairing_symbols.h"
#include "accounting/posting/posting.h"
#include "accounting/writers/cash_write.h"
#include "accounting/writers/item_kind_rules.h"
#include "accounting/writers/missing_values.h"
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

enum class VatClass { zero, basic, reduced, second_reduced };

VatClass class_of(const Context& context, const Decimal& rate) {
  const auto& host = context.goTC.ats_dph;
  if (rate.is_zero()) return VatClass::zero;
  if (rate == host[5] && host[5] != host[2] && host[5] != host[1]) return VatClass::second_reduced;
  if (rate == host[2] || (rate < host[1] && rate <= Decimal(16))) return VatClass::reduced;
  return VatClass::basic;
}

std::span<const CashLine> lines_of(CashWrite& write) {
  return lines_in_use(std::span<const CashLine>(write.cash._polozky));
}

std::vector<Row> document_rows(CashWrite& write) {
  return write.table(fi_polo::table.name).find(fi_polo::ID_FAK, write.document_id).all();
}

std::pair<Text, Text> vat_code_and_account(CashWrite& write, const std::optional<Row>& codes, const Decimal& rate) {
  if (!codes || !write.tax_document()) return {};
  Text code;
  switch (class_of(write.context, rate)) {
    case VatClass::basic:
      code = text::trim((*codes)[ci_polo::hod4]);
      break;
    case VatClass::reduced:
      code = text::trim((*codes)[ci_polo::hod5]);
      break;
    case VatClass::second_reduced:
      code = text::trim((*codes)[ci_polo::hod11]);
      break;
    case VatClass::zero:
      code = text::trim((*codes)[ci_polo::hod8]);
      break;
  }
  if (code.empty()) return {};
  const std::optional<Row> account = first_with_code(write.code_list(code_list::vat_codes), code);
  return {code, account ? text::trim((*account)[ci_polo::hod2]) : Text{}};
}

bool in_range(Int k, Int from, Int to) { return k >= from && k <= to; }

// The row's account and centre by the rules of its kind: the workshop rules for a workshop kind
// of any application, list 205 for the kinds no workshop rule covers; every other row keeps its
// own account.
RowAccounts rule_accounts(CashWrite& write, const CashLine& line, Int kind) {
  const CashInputs& in = write.in();
  if (in_range(kind, 110, 139) || in_range(kind, 210, 229))
    return item_kind_rule_205(write.rule_books.rules,
                              {.application = in._id_aplikace.value_or(0),
                               .job_order = trimmed(line.job_order),
                               .cost_centre = trimmed(in._stredisko),
                               .warehouse = line.warehouse.value_or(0),
                               .kind = kind},
                              write.cost);
  const bool workshop = in_range(kind, 1, 8) || in_range(kind, 50, 98) || in_range(kind, 10000, 29999);
  if (!workshop) return {};
  const RuleDocument document{._id_aplikace = in._id_aplikace.value_or(0),
                              ._zakazka = trimmed(in._zakazka),
                              ._skupina = trimmed(in._skupina),
                              .keys = document_key_switches(write.rule_books.rules)};
  const RuleRow row{.kind = kind,
                    .person = line.mechanic.value_or(0),
                    .own_account = trimmed(line.account),
                    .warehouse = line.warehouse.value_or(0),
                    .kategorie_prace = line.object ? line.object->kategorie_prace : std::nullopt};
  return cash_workshop_accounts(write.rule_books, document, row, write.cost);
}

// The stored quantity is the row object's; the unit price then is the amount per unit.
Decimal quantity_of(const CashLine& line) {
  const Decimal q = line.object ? line.object->polozka_mnozstvi.value_or(Decimal{}) : Decimal{};
  return q.is_zero() ? Decimal(1) : q;
}

bool bears_cost(Int k) {
  return in_range(k, 2, 4) || in_range(k, 80, 98) || in_range(k, 210, 229) || in_range(k, 20000, 29999);
}

// The cost row of a sold stock item or subcontract: its purchase price moves from the stock
// or work-in-progress account to the cost account the rules named. An advance sells nothing.
void write_cost_row(CashWrite& write, const CashLine& line, const Row& item, const Row& settings) {
  const CashInputs& in = write.in();
  const Int k = item[fi_polo::druh_rad];
  if (!bears_cost(k) || !settings[uc_nast::vy_naklad] || trimmed(in._typ_dok) == "Z") return;
  CostLine& cost = write.cost;
  if (in._id_aplikace.value_or(0) == application::workshop && !item_kind::subcontracting(k) &&
      !setting_switch_is(settings, settings_switch::workshop_cost_rows, "A"))
    cost.sklad_ucet = text::trim(settings[uc_nast::ob_roz_vyr]);
  if (text::trim(cost.nakl_ucet) == text::trim(cost.sklad_ucet)) return;
  if (setting_bit(settings, settings_bit::cost_row_centre) && !trimmed(in._stredisko).empty())
    cost.nakl_stred = trimmed(in._stredisko);
  const Decimal total = line.purchase_total.value_or(Decimal{}).money();
  const Decimal quantity = quantity_of(line);
  Table& rows = write.table(fi_polo::table.name);
  Row row = rows.append();
  auto set = [&](const auto& field, const auto& value) { rows.set(row, field, value); };
  set(fi_polo::id_fak, write.document_id);
  set(fi_polo::subsystem, Text(ledger_subsystem::cash));
  set(fi_polo::cis_dok, write.number);
  set(fi_polo::cis_radku, reserved_row::cash_cost);
  set(fi_polo::druh_radku, Text(row_kind::cost));
  set(fi_polo::dat_ucto, in._dat_ucto.value_or(Date{}));
  set(fi_polo::pol_text, trimmed(line.issue_slip));
  set(fi_polo::mnozstvi, quantity);
  set(fi_polo::cena_jed, total / quantity.abs());
  set(fi_polo::cast_b_d, total);
  if (write.foreign) {
    set(fi_polo::cast_cm, line.currency_amount.value_or(Decimal{}));
    set(fi_polo::kurz, write.writer._kurz.value_or(Decimal{}));
  }
  set(fi_polo::ucet_pol, text::trim(cost.nakl_ucet));
  set(fi_polo::stredisko, text::trim(cost.nakl_stred));
  set(fi_polo::ucet_pom, text::trim(cost.sklad_ucet).empty() ? trimmed(line.account) : text::trim(cost.sklad_ucet));
  set(fi_polo::zavod, item[fi_polo::zavod]);
  set(fi_polo::zakazka, item[fi_polo::zakazka]);
  set(fi_polo::kalkul_vz, item[fi_polo::kalkul_vz]);
  set(fi_polo::druh_rad, k);
  set(fi_polo::id_apl, item[fi_polo::id_apl]);
  set(fi_polo::sklad, item[fi_polo::sklad]);
  if (item_kind::subcontracting(k)) set(fi_polo::parov_sym, trimmed(line.issue_slip));
  cost.nakl_ucet.clear();
  cost.nakl_stred.clear();
}

PostingBooks books_of(CashWrite& write) {
  return PostingBooks{.settings = PostingSettings::from(write.settings()),
                      .chart = Chart(write.table(uc_osno::table.name), &write.reads),
                      .stav_sys = write.table(stav_sys::table.name),
                      .ci_polo = write.table(ci_polo::table.name),
                      .reads = &write.reads};
}

// The row whose rate a rounding split into base and VAT takes: the document's basic rate
// first, then its reduced rate, the host's two rates, and 0.
std::optional<Row> vat_source(CashWrite& write, const std::vector<Row>& rows) {
  const auto& host = write.context.goTC.ats_dph;
  const CashInputs& in = write.in();
  for (const Decimal& rate : {in._skutprocdph, in._skutprocsndph, host[1], host[2], Decimal{}})
    for (const Row& row : rows)
      if (row[fi_polo::cis_radku] < reserved_row::cash_total_rounding && row[fi_polo::dph_proc] == rate) return row;
  return std::nullopt;
}

// The total-rounding row carries the difference between the stated total and the rows, on the
// settings' rounding account, with the plant, centre and job order of the document's items, so
// that an account kept by centre is posted with one.
void write_total_rounding(CashWrite& write) {
  const std::vector<Row> all = document_rows(write);
  Decimal gross;
  Text plant, centre, order;
  for (const Row& row : all) {
    if (row[fi_polo::cis_radku] == reserved_row::cash_cost) continue;
    gross += row[fi_polo::cast_b_d] + row[fi_polo::cast_dph];
    if (text::trim(row[fi_polo::druh_radku]) == row_kind::deposit) continue;  // its plant and centre are the deposit's
    plant = std::max(plant, text::trim(row[fi_polo::zavod]));
    centre = std::max(centre, text::trim(row[fi_polo::stredisko]));
    order = std::max(order, text::trim(row[fi_polo::zakazka]));
  }
  const Decimal difference = write.in()._cast_cel.value_or(Decimal{}).money() - gross;
  // A foreign-currency document keeps its rows' sum: its total is not rounded.
  if (difference.is_zero() || write.foreign) return;
  const Row& settings = write.settings();
  Decimal vat;
  const std::optional<Row> source = vat_source(write, all);
  if (settings[uc_nast::ob_zaok_dan] == 2 && write.tax_document() && source)
    vat = write.cash.common.oDPH
              .dph(difference, (*source)[fi_polo::dph_proc], vat_method::coefficient,
                   write.in()._zp_zaok_dph.value_or(vat_rounding::arithmetic), 0)
              .money();
  Table& rows = write.table(fi_polo::table.name);
  Row row = rows.append();
  rows.set(row, fi_polo::zavod, plant);
  rows.set(row, fi_polo::stredisko, centre);
  rows.set(row, fi_polo::zakazka, order);
  rows.set(row, fi_polo::id_fak, write.document_id);
  rows.set(row, fi_polo::subsystem, Text(ledger_subsystem::cash));
  rows.set(row, fi_polo::cis_dok, write.number);
  rows.set(row, fi_polo::cis_radku, reserved_row::cash_total_rounding);
  rows.set(row, fi_polo::druh_radku, Text(row_kind::total_rounding));
  rows.set(row, fi_polo::dat_ucto, write.in()._dat_ucto.value_or(Date{}));
  rows.set(row, fi_polo::pol_text, Text("zaokrouhlení částky"));
  rows.set(row, fi_polo::mnozstvi, Decimal(1));
  rows.set(row, fi_polo::cena_jed, difference - vat);
  rows.set(row, fi_polo::cast_b_d, difference - vat);
  rows.set(row, fi_polo::cast_dph, vat);
  rows.set(row, fi_polo::ucet_pol, text::trim(settings[uc_nast::ob_zaok_pol]));
  rows.set(row, fi_polo::id_apl, write.in()._id_aplikace.value_or(0));
  rows.set(row, fi_polo::v_id, write.in()._id_vozu.value_or(0));
  // A VAT share split off the difference is VAT of the source row's rate, and is posted and
  // reported with that row's VAT code and account.
  if (!vat.is_zero()) {
    rows.set(row, fi_polo::dph_proc, (*source)[fi_polo::dph_proc]);
    rows.set(row, fi_polo::dph_kod, (*source)[fi_polo::dph_kod]);
    rows.set(row, fi_polo::ucet_dph, (*source)[fi_polo::ucet_dph]);
  }
}

// The header's totals are its rows' sums, cost rows aside; the running balance follows them, as
// the posting moves the desk's account by the header's total.
void total_header(CashWrite& write) {
  Decimal base, vat;
  Table& rows = write.table(fi_polo::table.name);
  for (Row row : document_rows(write)) {
    if (row[fi_polo::cast_b_d].is_zero() && row[fi_polo::cast_dph].is_zero()) {
      rows.remove(row);  // a row of nothing is not stored, a cost row of nothing neither
      continue;
    }
    if (row[fi_polo::cis_radku] == reserved_row::cash_cost) continue;
    base += row[fi_polo::cast_b_d];
    vat += row[fi_polo::cast_dph];
  }
  Table& headers = write.table(fi_plat::table.name);
  Row header = write.header();
  headers.set(header, fi_plat::cast_b_d, base);
  headers.set(header, fi_plat::cast_dane, vat);
  headers.set(header, fi_plat::cast_cel, base + vat);
  set_desk_movement(write, base + vat);
}

// An advance enters the deposit register as one unapplied row of its base, which is what a
// later document deducts, and of its whole amount in a foreign currency. Its number is the temporary one until the
// final numbering.
void register_advance(CashWrite& write) {
  if (trimmed(write.in()._typ_dok) != "Z") return;
  const Row header = write.header();
  const Decimal amount = header[fi_plat::cast_b_d];
  if (amount.is_zero()) return;
  Table& deposits = write.table(fi_zaloh::table.name);
  for (const Row& row : deposits.find(fi_zaloh::ID_ZAL, write.document_id))
    if (text::trim(row[fi_zaloh::subsystem_zal]) == ledger_subsystem::cash) return;
  const std::optional<Row> codes = cash_application_row(write);
  Row row = deposits.append();
  auto set = [&](const auto& field, const auto& value) { deposits.set(row, field, value); };
  set(fi_zaloh::ucet, codes ? text::trim((*codes)[ci_polo::hod7]) : Text{});
  set(fi_zaloh::strana, Text("D"));
  set(fi_zaloh::id_zal, write.document_id);
  set(fi_zaloh::subsystem_zal, Text(ledger_subsystem::cash));
  set(fi_zaloh::cis_zal, write.number);
  set(fi_zaloh::varib_zal, text::trim(header[fi_plat::varib_sym]));
  set(fi_zaloh::datum_zal, header[fi_plat::datum]);
  set(fi_zaloh::castka, amount);
  if (write.foreign) set(fi_zaloh::castka_cm, header[fi_plat::cast_kc_z]);
  set(fi_zaloh::uzi_id, write.context.goTC.uzi_id);
  set(fi_zaloh::uzi_dat, write.context.clock.local_now());
}

}  // namespace

// Mode 0 states the base and adds VAT, -2 states the VAT itself, every other mode takes the VAT
// out of the gross amount. A non-tax document stores the gross as its base, without VAT, as its
// posting reads it.
Decimal cash_line_vat(CashWrite& write, const Decimal& amount, const Decimal& rate) {
  const Int mode = write.in()._druh_vyp_dph.value_or(0);
  const int rounding = write.context.goTC.idph_zaok;
  const cdph& calculator = write.cash.common.oDPH;
  return calculator.dph(amount, rate, mode == 0 ? vat_method::from_net : calculator_mode(mode), rounding, 2).money();
}

CashLineAmounts cash_line_amounts(CashWrite& write, const CashLine& line) {
  const Decimal amount = line.amount.value_or(Decimal{});
  if (!write.tax_document()) return {amount, {}};
  const Int mode = write.in()._druh_vyp_dph.value_or(0);
  const Decimal rate = line.vat_rate.value_or(Decimal{});
  if (mode == 0) return {amount, cash_line_vat(write, amount, rate)};
  const Decimal vat = mode == -2 ? line.vat_amount.value_or(Decimal{}).money() : cash_line_vat(write, amount, rate);
  return {amount - vat, vat};
}

std::pair<Text, Text> cash_vat_code_and_account(CashWrite& write, const Decimal& rate) {
  return vat_code_and_account(write, cash_application_row(write), rate);
}

bool sum_cash_lines(CashWrite& write) {
  VatWorkingValues& sums = write.sums;
  sums = {};
  CashInputs& in = write.in();
  const auto& host = write.context.goTC.ats_dph;
  in._skutprocdph = host[1];
  in._skutprocsndph = host[2];
  for (const CashLine& line : lines_of(write)) {
    const CashLineAmounts a = cash_line_amounts(write, line);
    const Decimal rate = line.vat_rate.value_or(Decimal{});
    // A deduction of a deposit the register holds counts among the class's applied deposits.
    const bool applied = line.kind_code.value_or(item_kind::labour) == item_kind::cash_deposit_application &&
                         deposit_registered(write, line, a.base);
    if (applied) sums.Cast_uplat_zalohy += a.base;
    const auto add = [&](VatClassSums& c) {
      (applied ? c.nZakz : c.nZak) += a.base;
      (applied ? c.nDPHz : c.nDPH) += a.vat;
    };
    switch (class_of(write.context, rate)) {
      case VatClass::zero:
        sums.nZak_0 += a.base;
        break;
      case VatClass::basic:
        add(sums.basic), in._skutprocdph = rate;
        break;
      case VatClass::reduced:
        add(sums.reduced), in._skutprocsndph = rate;
        break;
      case VatClass::second_reduced:
        add(sums.second_reduced);
        break;
    }
    ++sums.nRadek;
  }
  const bool check = write.cash.common.kontrol && write.tax_document() && in._druh_vyp_dph.value_or(0) != -2;
  if (!check) return true;
  write.result().kodchyby = result_code::ok;
  if (!kontrol_dph(write.context, write.cash, sums) || write.result().refused())
    return refuse(write, write.result().kodchyby, write.result().popischyby, write.result().radekchyby);
  return true;
}

void write_cash_rows(CashWrite& write) {
  Table& rows = write.table(fi_polo::table.name);
  const std::optional<Row> codes = cash_application_row(write);
  const CashInputs& in = write.in();
  const Row& settings = write.settings();
  Int number = 0;
  for (const CashLine& line : lines_of(write)) {
    const CashLineAmounts a = cash_line_amounts(write, line);
    const Decimal rate = write.tax_document() ? line.vat_rate.value_or(Decimal{}) : Decimal{};
    const Int kind = line.kind_code.value_or(item_kind::labour);
    const auto [code, vat_account] = vat_code_and_account(write, codes, rate);
    Row row = rows.append();
    auto set = [&](const auto& field, const auto& value) { rows.set(row, field, value); };
    set(fi_polo::id_fak, write.document_id);
    if (kind == item_kind::cash_deposit_application) {
      set(fi_polo::subsystem, Text(ledger_subsystem::cash));
      set(fi_polo::cis_dok, write.number);
      set(fi_polo::cis_radku, ++number);
      set(fi_polo::dat_ucto, in._dat_ucto.value_or(Date{}));
      set(fi_polo::zakazka, trimmed(line.job_order));
      set(fi_polo::kalkul_vz, trimmed(line.costing_order));
      set(fi_polo::dat_zd_pl, in._datum.value_or(Date{}));
      write_deposit_application(write, line, row);
      continue;
    }
    set(fi_polo::subsystem, Text(ledger_subsystem::cash));
    set(fi_polo::cis_dok, write.number);
    set(fi_polo::cis_radku, ++number);
    set(fi_polo::druh_radku, Text(row_kind::item));
    set(fi_polo::dat_ucto, in._dat_ucto.value_or(Date{}));
    set(fi_polo::pol_text, trimmed(line.name));
    set(fi_polo::tj, line.object ? trimmed(line.object->polozka_jednotka) : Text{});
    set(fi_polo::mnozstvi, quantity_of(line));
    set(fi_polo::cena_jed, a.base / quantity_of(line).abs());
    set(fi_polo::cast_b_d, a.base);
    set(fi_polo::cast_dph, a.vat);
    set(fi_polo::dph_proc, rate);
    if (write.foreign) {
      set(fi_polo::cast_cm, line.currency_amount.value_or(Decimal{}));
      set(fi_polo::kurz, write.writer._kurz.value_or(Decimal{}));
    }
    set(fi_polo::dph_kod, code);
    set(fi_polo::ucet_dph, vat_account);
    set(fi_polo::ucet_pol, trimmed(line.account));
    set(fi_polo::zavod, trimmed(line.plant));
    set(fi_polo::zakazka, trimmed(line.job_order));
    set(fi_polo::kalkul_vz, trimmed(line.costing_order));
    set(fi_polo::druh_rad, kind);
    set(fi_polo::id_apl, in._id_aplikace.value_or(0));
    set(fi_polo::sklad, line.warehouse.value_or(0));
    set(fi_polo::pol_cislo, trimmed(line.kod_poloz));
    set(fi_polo::id_poloz_skl, line.id_skl_pol.value_or(0));
    set(fi_polo::v_id, in._id_vozu.value_or(0));
    set(fi_polo::vin_kod, trimmed(line.vin));
    set(fi_polo::spz_kod, trimmed(line.plate));
    set(fi_polo::dat_zd_pl, in._datum.value_or(Date{}));
    apply_to_cash_row(rows, row, rule_accounts(write, line, kind));
    // The line's own centre stands where the rules named none; the settings may make the
    // document's centre win over both.
    if (text::trim(row[fi_polo::stredisko]).empty()) set(fi_polo::stredisko, trimmed(line.cost_centre));
    if (setting_bit(settings, settings_bit::document_centre) && !trimmed(in._stredisko).empty())
      set(fi_polo::stredisko, trimmed(in._stredisko));
    if (trimmed(in._typ_dok) == "Z") {  // an advance is booked on the advance account
      set(fi_polo::pol_text, Text("záloha"));
      set(fi_polo::ucet_pol, codes ? text::trim((*codes)[ci_polo::hod7]) : Text{});
    }
    write_cost_row(write, line, row, settings);
  }
}

namespace {

// The VAT-rounding rows of each rate group whose stated VAT its rows miss; none for a payment of
// an invoice or in free-VAT mode, whose rows carry the VAT as stated. False when a row did not
// read back; the refusal has then ended the call.
bool write_vat_rounding(CashWrite& write) {
  if (write.pays_invoice() || write.in()._druh_vyp_dph.value_or(0) == -2 || !write.tax_document()) return true;
  const auto& host = write.context.goTC.ats_dph;
  const auto written = [&](bool (*rows)(Context&, CashState&)) {
    write.result().kodchyby = result_code::ok;
    if (rows(write.context, write.cash) && !write.result().refused()) return true;
    return refuse(write, write.result().kodchyby, write.result().popischyby, write.result().radekchyby);
  };
  if (host[2] != host[1] && !host[2].is_zero() && !written(_zapis_zaok_dphsni)) return false;
  return written(_zapis_zaok_dphzak);
}

}  // namespace

bool close_cash_rows(CashWrite& write) {
  {
    const PostingBooks books = books_of(write);
    Row header = write.header();
    Table& rows = write.table(fi_polo::table.name);
    PostedDocument document{write.table(fi_plat::table.name), header, rows, read_cash_header(header),
                            read_rows(document_rows(write))};
    fill_cash_pairing(books, document);
  }
  if (!write_vat_rounding(write)) return false;
  write_total_rounding(write);
  total_header(write);
  register_advance(write);
  return true;
}

bool is_pok(const Text& subsystem) { return text::trim(subsystem) == ledger_subsystem::cash; }

namespace {

// The holding form's pairing of the exchange-rate difference; none without a form.
std::function<void(const Decimal&)> holder_pairing(CashDocumentHolder* holder) {
  if (holder == nullptr) return {};
  return [holder](const Decimal& difference) { holder->sparovat_kurz_rozdil(difference); };
}

// The open-item row by which this document pays an invoice: its account and the paid
// document's subsystem take up an exchange difference. Empty when the document pays nothing.
std::optional<Row> own_payment_row(CashWrite& write, const Row& header) {
  Table* items = write.context.data->find(fi_parov::table.name);
  if (items == nullptr) return std::nullopt;
  for (const Row& row : items->find(fi_parov::XID_2, header[fi_plat::id_radek]))
    if (is_pok(row[fi_parov::subsystem_2])) return row;
  return std::nullopt;
}

}  // namespace

void post_cash_document(CashWrite& write) {
  const PostingBooks books = books_of(write);
  Row header = write.header();
  Table& rows = write.table(fi_polo::table.name);
  PostedDocument document{write.table(fi_plat::table.name), header, rows, read_cash_header(header),
                          read_rows(document_rows(write))};
  LedgerTables ledger{write.table(uc_hlav::table.name), write.table(uc_radky::table.name)};
  PostingInputs inputs{.silent = write.cash.common.tichy_chod,
                       .id_vozu = write.in()._id_vozu.value_or(0),
                       .id_aplikace = write.in()._id_aplikace.value_or(0),
                       .sparovat_kurz_rozdil = holder_pairing(write.writer.holder)};
  if (const std::optional<Row> paid = own_payment_row(write, header)) {
    inputs.paid_item_account = text::trim((*paid)[fi_parov::ucet]);
    inputs.paid_item_subsystem = text::trim((*paid)[fi_parov::subsystem_1]);
  }
  const PostingOutcome out = post_cash(write.context, books, ledger, document, inputs);
  // A refused posting leaves the document unposted; it is still numbered and stored.
  if (out.refusal) {
    write.result().kodchyby = out.refusal->code;
    write.result().popischyby = out.refusal->text;
  }
}

}  // namespace dilna
