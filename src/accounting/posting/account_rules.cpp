/*
 * Prepares what the account rules read and stores what they return. The settings row and three
 * code lists are read into one set of books, which the rule functions then search for each row.
 * Their result comes back as optional values, and the two apply functions write those that are set
 * into the stored row.
 */
#include "accounting/posting/account_rules.h"

#include "accounting/foundation/settings_defaults.h"
#include "base/text.h"
#include "schema/cash.h"
#include "schema/code_lists.h"
#include "schema/invoices.h"
#include "schema/ledger.h"
#include "tables/table.h"

namespace dilna {

namespace {
// Lists of the account rules.
constexpr Int people_list = 204;
constexpr Int rules_list = 205;
constexpr Int warehouses_list = 206;
}  // namespace

// Every switch is overwritten, so the defaults of 2 in the struct don't survive: a stored 0 stays
// 0, and the internal document's material rules then leave the centre unwritten.
RuleSettings RuleSettings::from(const Row& r) {
  return {.vy_vykon_uc = r[uc_nast::vy_vykon_uc],
          .vy_vykon_st = r[uc_nast::vy_vykon_st],
          .vy_mat_uc = r[uc_nast::vy_mat_uc],
          .vy_mat_st = r[uc_nast::vy_mat_st],
          .vy_koo_uc = r[uc_nast::vy_koo_uc],
          .vy_koo_st = r[uc_nast::vy_koo_st],
          .cost_row_switch = setting_switch(r, settings_switch::workshop_cost_rows)};
}

// The caches of found rules start empty. They are keyed by search keys alone, so the lists must
// not change once searching has begun.
AccountRuleBooks AccountRuleBooks::read(const Table& ci_polo, const Row& uc_nast) {
  return {.settings = RuleSettings::from(uc_nast),
          .people = read_code_list(ci_polo, people_list),
          .rules = read_code_list(ci_polo, rules_list),
          .warehouses = read_code_list(ci_polo, warehouses_list)};
}

// Rules with hod10 "F" and "FH" turn on both switches; an empty or longer hod10 turns on neither.
DocumentKeySwitches document_key_switches(const CodeList& rules) {
  DocumentKeySwitches on;
  for (const Row& rule : rules.rows()) {
    const std::size_t length = text::length(value_of(rule, ci_polo::hod10));
    on._ucto_typ = on._ucto_typ || length == 1;
    on._ucto_plat = on._ucto_plat || length == 2;
  }
  return on;
}

std::optional<Rule205Mode> rule_205_mode(std::string_view par_205) {
  static constexpr std::pair<std::string_view, Rule205Mode> modes[] = {
      {"VU", Rule205Mode::labour_account},         {"VS", Rule205Mode::labour_centre},
      {"SU", Rule205Mode::material_account},       {"SS", Rule205Mode::material_centre},
      {"KU", Rule205Mode::subcontracting_account}, {"KS", Rule205Mode::subcontracting_centre},
      {"DU", Rule205Mode::surcharge_account},      {"DS", Rule205Mode::surcharge_centre},
  };
  // Only padding is forgiven: "vu" or "VUX" names no mode.
  const std::string wanted = text::trim(par_205);
  for (auto [code, mode] : modes)
    if (code == wanted) return mode;
  return std::nullopt;
}

void apply_to_invoice_row(Table& fi_radky, Row& row, const RowAccounts& a) {
  // A set but empty text is still written and clears the account; only nullopt keeps the stored
  // one.
  if (a.ucet_pol) fi_radky.set(row, fi_radky::ucet_pol, *a.ucet_pol);
  if (a.stredisko) fi_radky.set(row, fi_radky::stredisko, *a.stredisko);
  if (a.ucet_pom) {
    fi_radky.set(row, fi_radky::ucet_pom, *a.ucet_pom);
    fi_radky.set(row, fi_radky::druh_radku, std::string(row_kind::internal_order));
  }
}

void apply_to_cash_row(Table& fi_polo, Row& row, const RowAccounts& a) {
  if (a.ucet_pol) fi_polo.set(row, fi_polo::ucet_pol, *a.ucet_pol);
  if (a.stredisko) fi_polo.set(row, fi_polo::stredisko, *a.stredisko);
}

}  // namespace dilna
