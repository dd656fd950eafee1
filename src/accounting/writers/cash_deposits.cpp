// A cash line of kind 99 deducts a deposit: an advance cash document or a deposit invoice. The
// deposit's unapplied register row is found, the deduction row takes the deposit's account,
// plant, centre and VAT, and the register records the application and the remainder. A deposit
// the register does not know becomes an ordinary deduction on the deposit accounts.
#include <algorithm>

#include "accounting/foundation/code_lists.h"
#include "accounting/foundation/settings_defaults.h"
#include "accounting/writers/cash_write.h"
#include "accounting/writers/deposit_document.h"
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

Text or_empty(const std::optional<Text>& t) { return text::trim(t.value_or(Text{})); }

template <class T>
void take_larger(T& kept, const T& value) {
  if (kept < value) kept = value;
}

// The deposit's rows in the register: its id and a subsystem beginning with the line's.
std::vector<Row> deposit_rows(CashWrite& write, Int id, const Text& subsystem) {
  std::vector<Row> rows;
  for (Row row : write.table("fi_zaloh").find(fi_zaloh::ID_ZAL, id).all())
    if (text::starts_with(text::trim(row[fi_zaloh::subsystem_zal]), subsystem)) rows.push_back(row);
  return rows;
}

std::optional<Row> unapplied_row(CashWrite& write, const CashLine& line, const Decimal& base) {
  const bool any_amount = write.in()._druh_vyp_dph.value_or(0) == -2;
  for (const Row& row : deposit_rows(write, line.mechanic.value_or(0), or_empty(line.issue_slip)))
    if (row[fi_zaloh::zapocteno].is_zero() &&
        (any_amount || row[fi_zaloh::castka].abs() >= base.abs() - Decimal::from_text("0.01")))
      return row;
  return std::nullopt;
}

// The VAT of the deduction. The deposit's own VAT is deducted whole where the settings or the
// deposit rounding ask for it, the stated VAT in free-VAT mode, otherwise the rate's VAT.
Decimal deduction_vat(CashWrite& write, const CashLine& line, const AppliedDepositSource& d, const Row& found,
                      const Decimal& base, Decimal& rate) {
  const CashInputs& in = write.in();
  const Row settings = settings_row(write.table("uc_nast"));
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

// The register after the application: the unapplied rows give way to the application row, the
// rows are re-balanced in date order, and what is left of the deposit stays unapplied.
void apply_in_register(CashWrite& write, const CashLine& line, const Decimal& base) {
  Table& register_rows = write.table("fi_zaloh");
  std::vector<Row> rows = deposit_rows(write, line.mechanic.value_or(0), or_empty(line.issue_slip));
  if (rows.empty()) return;
  const Row identity = rows.front();
  Decimal full = rows.front()[fi_zaloh::castka];
  for (const Row& row : rows) take_larger(full, row[fi_zaloh::castka]);
  if (full < Decimal(0))
    for (const Row& row : rows) full = std::min(full, row[fi_zaloh::castka]);
  const auto new_row = [&] {
    Row row = register_rows.append();
    for (const auto& field :
         {fi_zaloh::ucet, fi_zaloh::strana, fi_zaloh::subsystem_zal, fi_zaloh::cis_zal, fi_zaloh::varib_zal})
      register_rows.set(row, field, identity[field]);
    register_rows.set(row, fi_zaloh::id_zal, identity[fi_zaloh::id_zal]);
    register_rows.set(row, fi_zaloh::datum_zal, identity[fi_zaloh::datum_zal]);
    register_rows.set(row, fi_zaloh::uzi_id, write.context.goTC.uzi_id);
    register_rows.set(row, fi_zaloh::uzi_dat, write.context.clock.local_now());
    return row;
  };
  for (Row& row : rows)
    if (row[fi_zaloh::zapocteno].is_zero()) register_rows.remove(row);
  Row applied = new_row();
  register_rows.set(applied, fi_zaloh::zapocteno, -base);
  register_rows.set(applied, fi_zaloh::datum_fak, write.in()._datum.value_or(Date{}));
  register_rows.set(applied, fi_zaloh::subsystem_fak, Text("POK"));
  register_rows.set(applied, fi_zaloh::cis_fak, write.number);
  register_rows.set(applied, fi_zaloh::id_fak, write.document_id);

  rows = deposit_rows(write, line.mechanic.value_or(0), or_empty(line.issue_slip));
  std::stable_sort(rows.begin(), rows.end(),
                   [](const Row& a, const Row& b) { return a[fi_zaloh::datum_fak] < b[fi_zaloh::datum_fak]; });
  Decimal balance = full;
  Date last;
  for (Row& row : rows) {
    register_rows.set(row, fi_zaloh::castka, balance);
    balance -= row[fi_zaloh::zapocteno];
    last = row[fi_zaloh::datum_fak];
  }
  if (balance.abs() <= Decimal::from_text("0.01")) return;  // the deposit is used up
  Row rest = new_row();
  register_rows.set(rest, fi_zaloh::castka, balance);
  register_rows.set(rest, fi_zaloh::datum_fak, last.plus_days(1));
}

}  // namespace

void write_deposit_application(CashWrite& write, const CashLine& line, Row& row) {
  Table& rows = write.table("fi_polo");
  const CashInputs& in = write.in();
  auto set = [&](const auto& field, const auto& value) { rows.set(row, field, value); };
  const CashLineAmounts first = cash_line_amounts(write, line);
  Decimal rate = write.tax_document() ? line.vat_rate.value_or(Decimal{}) : Decimal{};
  const std::optional<Row> found = unapplied_row(write, line, first.base);
  set(fi_polo::druh_rad, item_kind::cash_deposit_application);
  set(fi_polo::mnozstvi, Decimal(1));
  set(fi_polo::id_apl, in._id_aplikace.value_or(0));
  set(fi_polo::sklad, line.warehouse.value_or(0));
  if (!found) {  // an ordinary deduction on the deposit accounts
    const Row settings = settings_row(write.table("uc_nast"));
    set(fi_polo::druh_radku, Text(row_kind::item));
    set(fi_polo::pol_text, "*Odpočet zálohy " + or_empty(line.name));
    set(fi_polo::cena_jed, first.base);
    set(fi_polo::cast_b_d, first.base);
    set(fi_polo::cast_dph, first.vat);
    set(fi_polo::dph_proc, rate);
    set(fi_polo::ucet_pol, text::trim(settings[rate.is_zero() ? uc_nast::ob_zal_pri : uc_nast::ob_zal_pri_d]));
    const auto [code, account] = cash_vat_code_and_account(write, rate);
    set(fi_polo::dph_kod, code);
    set(fi_polo::ucet_dph, account);
    set(fi_polo::zavod, or_empty(line.plant));
    set(fi_polo::stredisko, or_empty(line.cost_centre));
    set(fi_polo::parov_sym, or_empty(line.name));
    return;
  }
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
    std::tie(code, account) = cash_vat_code_and_account(write, rate);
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
  set(fi_polo::stredisko, d.centre.empty() ? or_empty(line.cost_centre) : d.centre);
  set(fi_polo::zavod, d.plant.empty() ? or_empty(line.plant) : d.plant);
  apply_in_register(write, line, base);
}

void apply_deposit_in_register(CashWrite& write, Int deposit_id, const Text& subsystem, const Decimal& base) {
  apply_in_register(write, CashLine{.mechanic = deposit_id, .issue_slip = subsystem}, base);
}

}  // namespace dilna
