/*
 * Answers what a posting asks of the settings, the chart of accounts, the closed months and the
 * item kinds. Settings are copied out of their record in one go, while accounts are looked up by
 * number on demand, through the shared reads when the chart was given them. An account that is not
 * found is an ordinary answer here, and refusing it is left to the caller.
 */
#include "accounting/posting/posting_books.h"
#include "accounting/foundation/closed_months.h"

#include "accounting/foundation/settings_defaults.h"
#include "base/text.h"
#include "schema/ledger.h"
#include "tables/table.h"

namespace dilna {

PostingSettings PostingSettings::from(const Row& r) {
  PostingSettings s;
  s.ob_kon_exp = r[uc_nast::ob_kon_exp];
  s.ob_zauctovani = r[uc_nast::ob_zauctovani];
  s.ob_suma_exp = r[uc_nast::ob_suma_exp];
  s.ob_roz_vyr = text::trim(r[uc_nast::ob_roz_vyr]);
  // Not trimmed, because on() counts positions from the start of this text: losing a leading blank
  // would shift the switches.
  s.ob_dorov_tx = r[uc_nast::ob_dorov_tx];
  s.ob_dorov_cm = text::trim(r[uc_nast::ob_dorov_cm]);
  s.ob_dorov_cm1 = text::trim(r[uc_nast::ob_dorov_cm1]);
  s.uc_ipar1 = r[uc_nast::uc_ipar1];
  return s;
}

// Positions start at 1, so on(3) reads index 2; 0 must not be passed.
bool PostingSettings::on(int position) const {
  return text::char_at(ob_dorov_tx, static_cast<std::size_t>(position - 1)) == "A";
}

bool credits_counter_account(const PostingSettings& s, Int id_apl, Int druh_rad) {
  switch (id_apl) {
    case application::workshop:
      return s.on(settings_switch::workshop_cost_rows) || item_kind::subcontracting(druh_rad);
    case application::new_cars:
      return s.on(settings_switch::new_car_cost_rows);
    case application::used_cars:
      return s.on(settings_switch::used_car_cost_rows);
    default:
      return false;
  }
}

std::optional<Account> Chart::find(std::string_view number) const {
  const std::string wanted = text::trim(number);
  if (wanted.empty()) return std::nullopt;
  std::optional<Row> row = reads_ ? reads_->account(*uc_osno_, wanted) : uc_osno_->first(uc_osno::CISLO_UC, wanted);
  if (!row) return std::nullopt;
  const std::string saldo = text::trim((*row)[uc_osno::saldo]);
  return Account{.number = wanted,
                 .open_for_posting = (*row)[uc_osno::aktivni] == 0,
                 .needs_centre = text::trim((*row)[uc_osno::strediskovy]) == "S",
                 .open_item = saldo == "S" || saldo == "F",
                 .in_currency = !text::trim((*row)[uc_osno::mena]).empty()};
}

// An unknown or empty number counts as not an open item.
bool Chart::open_item(std::string_view number) const {
  auto a = find(number);
  return a && a->open_item;
}

bool Chart::in_currency(std::string_view number) const {
  auto a = find(number);
  return a && a->in_currency;
}

std::optional<Date> PostingBooks::closed_month(std::string_view subsystem) const {
  return last_closed_month(stav_sys, subsystem);
}

// With the default last_other, 98 is material and 99 is not.
bool is_material_kind(Int kind, Int last_other) {
  return kind == 2 || (kind >= 80 && kind <= last_other) || (kind >= 20000 && kind <= 29999);
}

bool is_labour_kind(Int kind) { return kind == 1 || (kind >= 50 && kind <= 79) || (kind >= 10000 && kind <= 19999); }

}  // namespace dilna
