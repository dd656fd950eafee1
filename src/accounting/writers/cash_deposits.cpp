// A cash line of kind 99 deducts a deposit: an advance cash document or a deposit invoice. The
// deposit's unapplied register row is found, the deduction row takes the deposit's account,
// plant, centre and VAT, and the register records the application and the remainder. A deposit
// the register does not know becomes an ordinary deduction on the deposit accounts.
#include <algorithm>

#include "accounting/foundation/code_lists.h"
#include "accounting/foundation/settings_defaults.h"
#include "accounting/posting/posting_books.h"
#include "accounting/writers/cash_write.h"
#include "accounting/writers/deposit_document.h"
#include "accounting/writers/missing_values.h"
#include "accounting/writers/running_balance.h"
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

// The deposit's rows in the register: its id and a subsystem beginning with the line's.
std::vector<Row> rows_of_deposit(CashWrite& write, const CashLine& line) {
  return deposit_rows(write.table(fi_zaloh::table.name), line.mechanic.value_or(0), trimmed(line.issue_slip));
}

std::optional<Row> unapplied_row(CashWrite& write, const CashLine& line, const Decimal& base) {
  const bool any_amount = write.in()._druh_vyp_dph.value_or(0) == -2;
  for (const Row& row : rows_of_deposit(write, line))
    if (row[fi_zaloh::zapocteno].is_zero() &&
        (any_amount || row[fi_zaloh::castka].abs() >= base.abs() - Decimal::from_text("0.01")))
      return row;
  return std::nullopt;
}

}  // namespace

bool deposit_registered(CashWrite& write, const CashLine& line, const Decimal& base) {
  for (const Row& row : rows_of_deposit(write, line))
    if (row[fi_zaloh::zapocteno].is_zero() && row[fi_zaloh::castka].abs() >= base.abs()) return true;
  return false;
}

namespace {

// The VAT of the deduction. The deposit's own VAT is deducted whole where the settings or the
// deposit rounding ask for it, the stated VAT in free-VAT mode, otherwise the rate's VAT.
Decimal deduction_vat(CashWrite& write, const CashLine& line, const AppliedDepositSource& d, const Row& found,
                      const Decimal& base, Decimal& rate) {
  const CashInputs& in = write.in();
  const Row& settings = write.settings();
  const bool rounds_deposits = in._zaok_zalohy.value_or(Decimal{}) == Decimal(1);
  const Int mode = in._druh_vyp_dph.value_or(0);
  if (setting_switch_is(settings, settings_switch::full_deposit_own_vat, "A") && base == -found[fi_zaloh::castka] &&
      rate == d.rate && !d.vat.is_zero())
    return -d.vat;
  if (rounds_deposits && rate != d.rate && d.rate > Decimal(0) && !d.vat.is_zero()) {
    rate = d.rate;
    return -d.vat;
  }
  const Decimal stated = line.vat_amount.value_or(Decimal{});
  if (mode == -2 || (rounds_deposits && !stated.is_zero())) return stated.money();
  return cash_line_vat(write, line.amount.value_or(Decimal{}), rate);
}

// A new register row of the deposit `identity`, stamped with the writing user.
Row new_register_row(CashWrite& write, const Row& identity) {
  Table& register_rows = write.table(fi_zaloh::table.name);
  Row row = register_rows.append();
  copy_deposit_identity(register_rows, row, identity);
  register_rows.set(row, fi_zaloh::uzi_id, write.context.goTC.uzi_id);
  register_rows.set(row, fi_zaloh::uzi_dat, write.context.clock.local_now());
  return row;
}

// The register after the application of `base` (`currency` in a foreign document): the
// unapplied rows give way to the application row, the rows are re-balanced in date order, and
// what is left of the deposit stays unapplied.
void apply_in_register(CashWrite& write, const CashLine& line, const Decimal& base, std::optional<Decimal> currency) {
  Table& register_rows = write.table(fi_zaloh::table.name);
  const std::vector<Row> rows = rows_of_deposit(write, line);
  if (rows.empty()) return;
  const Row& identity = rows.front();
  const FullAmount full = full_amount(rows, deposit_register);
  for (Row row : rows)
    if (row[fi_zaloh::zapocteno].is_zero()) register_rows.remove(row);
  Row applied = new_register_row(write, identity);
  register_rows.set(applied, fi_zaloh::zapocteno, -base);
  register_rows.set(applied, fi_zaloh::datum_fak, write.in()._datum.value_or(Date{}));
  register_rows.set(applied, fi_zaloh::subsystem_fak, Text(ledger_subsystem::cash));
  register_rows.set(applied, fi_zaloh::cis_fak, write.number);
  register_rows.set(applied, fi_zaloh::id_fak, write.document_id);
  // A deposit applied whole gives up its whole currency amount, whatever the rate did to it.
  if (currency) register_rows.set(applied, fi_zaloh::zapocteno_cm, -base == full.amount ? full.currency : -*currency);

  const std::optional<Decimal> start_cm = currency ? std::optional(full.currency) : std::nullopt;
  const BalanceEnd end =
      carry_balance(register_rows, deposit_register, rows_of_deposit(write, line), full.amount, start_cm);
  if (end.balance.abs() <= Decimal::from_text("0.01")) return;  // the deposit is used up
  Row rest = new_register_row(write, identity);
  register_rows.set(rest, fi_zaloh::castka, end.balance);
  register_rows.set(rest, fi_zaloh::datum_fak, end.last.plus_days(1));
  if (currency) register_rows.set(rest, fi_zaloh::castka_cm, end.currency);
}

}  // namespace

namespace {

// A deduction's VAT code and account by its rate; neither without the account. A line outside
// VAT at rate 0 carries none.
std::pair<Text, Text> deduction_codes(CashWrite& write, const CashLine& line, const Decimal& rate) {
  if (rate.is_zero() && line.non_tax.value_or(false)) return {};
  auto [code, account] = cash_vat_code_and_account(write, rate);
  if (account.empty()) return {};
  return {code, account};
}

// A deduction without register takes the deposit's VAT as stated where the deposit rounding
// asks for it, as in free-VAT mode; a gross amount then loses that VAT.
CashLineAmounts unregistered_amounts(CashWrite& write, const CashLine& line, const CashLineAmounts& by_mode) {
  const CashInputs& in = write.in();
  const Decimal stated = line.vat_amount.value_or(Decimal{}).money();
  const bool rounds_deposits = in._zaok_zalohy.value_or(Decimal{}) == Decimal(1);
  if (!write.tax_document() || !rounds_deposits || stated.is_zero() || line.vat_rate.value_or(Decimal{}).is_zero())
    return by_mode;
  const Decimal amount = line.amount.value_or(Decimal{});
  return {in._druh_vyp_dph.value_or(0) == 0 ? amount : amount - stated, stated};
}

// An ordinary deduction on the deposit accounts, for a deposit the register does not know.
void write_unregistered_deduction(CashWrite& write, const CashLine& line, Row& row, const CashLineAmounts& a,
                                  const Decimal& rate) {
  Table& rows = write.table(fi_polo::table.name);
  const CashInputs& in = write.in();
  auto set = [&](const auto& field, const auto& value) { rows.set(row, field, value); };
  const Row& settings = write.settings();
  set(fi_polo::druh_radku, Text(row_kind::item));
  set(fi_polo::pol_text, "*Odpočet zálohy " + trimmed(line.name));
  set(fi_polo::cena_jed, a.base);
  set(fi_polo::cast_b_d, a.base);
  set(fi_polo::cast_dph, a.vat);
  set(fi_polo::dph_proc, rate);
  set(fi_polo::ucet_pol, text::trim(settings[rate.is_zero() ? uc_nast::ob_zal_pri : uc_nast::ob_zal_pri_d]));
  const auto [code, account] = deduction_codes(write, line, rate);
  set(fi_polo::dph_kod, code);
  set(fi_polo::ucet_dph, account);
  set(fi_polo::zavod, trimmed(line.plant));
  set(fi_polo::stredisko, trimmed(line.cost_centre));
  // The workshop may book every deduction on the document's own centre.
  if (setting_bit(settings, settings_bit::document_centre) && !trimmed(in._stredisko).empty() &&
      in._id_aplikace.value_or(0) == application::workshop)
    set(fi_polo::stredisko, trimmed(in._stredisko));
  set(fi_polo::parov_sym, trimmed(line.name));
}

}  // namespace

void write_deposit_application(CashWrite& write, const CashLine& line, Row& row) {
  Table& rows = write.table(fi_polo::table.name);
  const CashInputs& in = write.in();
  auto set = [&](const auto& field, const auto& value) { rows.set(row, field, value); };
  const CashLineAmounts first = cash_line_amounts(write, line);
  Decimal rate = write.tax_document() ? line.vat_rate.value_or(Decimal{}) : Decimal{};
  const std::optional<Row> found = unapplied_row(write, line, first.base);
  set(fi_polo::druh_rad, item_kind::stored_deposit_application);
  set(fi_polo::mnozstvi, Decimal(1));
  set(fi_polo::id_apl, in._id_aplikace.value_or(0));
  set(fi_polo::sklad, line.warehouse.value_or(0));
  const std::optional<Decimal> currency =
      write.foreign ? std::optional(line.currency_amount.value_or(Decimal{})) : std::nullopt;
  if (currency) {
    set(fi_polo::cast_cm, *currency);
    set(fi_polo::kurz, write.writer._kurz.value_or(Decimal{}));
  }
  if (!found) return write_unregistered_deduction(write, line, row, unregistered_amounts(write, line, first), rate);

  const Text subsystem = text::trim((*found)[fi_zaloh::subsystem_zal]);
  const AppliedDepositSource d = read_deposit_document(*write.context.data, subsystem, line.mechanic.value_or(0));
  Decimal base = first.base, vat;
  if (d.tax_flag == "D" && write.tax_document()) {
    vat = deduction_vat(write, line, d, *found, first.base, rate);
    if (in._druh_vyp_dph.value_or(0) != 0 && in._druh_vyp_dph.value_or(0) != -2)
      base = line.amount.value_or(Decimal{}) - vat;
  } else {
    rate = Decimal{};
    base = line.amount.value_or(Decimal{});
  }
  Text code = d.vat_code, account = d.vat_account;
  if (d.tax_flag == "D" && in._zaok_zalohy.value_or(Decimal{}) < Decimal(1) && rate != d.rate)
    std::tie(code, account) = deduction_codes(write, line, rate);
  if (rate.is_zero() && line.non_tax.value_or(false)) code.clear(), account.clear();
  const Text number = text::trim((*found)[fi_zaloh::cis_zal]);
  set(fi_polo::druh_radku, Text(row_kind::deposit));
  // The fiscal drivers look for this text to print the deduction.
  set(fi_polo::pol_text, "Odpočet zálohy " + number + " ze dne: " + (*found)[fi_zaloh::datum_zal].dmy());
  set(fi_polo::cena_jed, base);
  set(fi_polo::cast_b_d, base);
  set(fi_polo::cast_dph, vat);
  set(fi_polo::dph_proc, rate);
  set(fi_polo::dph_kod, code);
  set(fi_polo::ucet_dph, account);
  set(fi_polo::ucet_pol, text::trim((*found)[fi_zaloh::ucet]));
  set(fi_polo::parov_sym, (*found)[fi_zaloh::cis_zal]);
  set(fi_polo::stredisko, d.centre.empty() ? trimmed(line.cost_centre) : d.centre);
  set(fi_polo::zavod, d.plant.empty() ? trimmed(line.plant) : d.plant);
  apply_in_register(write, line, base, currency);
}

void apply_deposit_in_register(CashWrite& write, Int deposit_id, const Text& subsystem, const Decimal& base,
                               std::optional<Decimal> currency) {
  apply_in_register(write, CashLine{.mechanic = deposit_id, .issue_slip = subsystem}, base, currency);
}

}  // namespace dilna
