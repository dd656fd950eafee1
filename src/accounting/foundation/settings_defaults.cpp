/*
 * Completes the one-row accounting settings and answers questions about them. `def_nast` runs on
 * tables that are already open: it fetches or appends the settings row, fills what is empty,
 * derives the breakdown switch from the filled row and then tends the advance items. `rozpis_mech`
 * derives the same switch from the row as stored, so the two can differ while defaults are still
 * missing. No function here commits; the changes wait for whoever commits the tables. The small
 * readers at the end take single characters and bits from a settings row.
 */
#include "accounting/foundation/settings_defaults.h"

#include <optional>

#include "accounting/foundation/class_names.h"
#include "accounting/foundation/folders.h"
#include "accounting/foundation/table_session.h"
#include "base/error.h"
#include "base/text.h"
#include "host/context.h"
#include "schema/code_lists.h"
#include "schema/ledger.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna {
namespace {

// Zero stands for not set, so a stored zero cannot survive: `vy_splat` at 0 becomes 10 at the next
// `def_nast`.
struct NumberDefault {
  Field<Int> field;
  Int value;
};

// Text of blanks only counts as empty. `value` is a view, so it must point at text that outlives
// the table, as the literals below do.
struct TextDefault {
  Field<Text> field;
  std::string_view value;
  bool invoice_too = true;  // the invoice leaves the switch row and the deposit text alone
};

using namespace uc_nast;

// Some of these steer code in this file: `vy_mat_st` at 2 is by itself enough for
// `asks_mechanic_breakdown` to say yes.
constexpr NumberDefault number_defaults[] = {
    {ob_uzaverky, 1}, {ob_zak_dane, 1},   {ob_kurz_n, 2},   {ob_kurz_p, 1},   {ob_kon_exp, 2},  {ob_suma_exp, 2},
    {ob_msg_exp, 1},  {ob_zauctovani, 2}, {vy_vykon_uc, 2}, {vy_vykon_st, 2}, {vy_mat_uc, 2},   {vy_mat_st, 2},
    {vy_koo_uc, 2},   {vy_koo_st, 2},     {vy_var_sym, 1},  {vy_splat, 10},   {vy_cislovat, 1}, {vy_poc_up, 3},
    {vy_zakl_cm, 2},  {vy_dph_pol, 1},    {do_cislovat, 1}, {do_dat_uct, 1},  {po_cislovat, 1}, {po_cislovani, 2},
    {po_zaok_dph, 1}, {uc_delka, 6},      {ba_cislovat, 1},
};

// `ob_dorov_tx` is also read as the switch row. Its default text holds no capital A or N and ends
// before position 34, so no switch is on by default.
constexpr TextDefault text_defaults[] = {
    {ob_zaok_pol, "668000"},
    {ob_roz_vyr, "121000"},
    {ob_dorov_cm, "640000"},
    {ob_dorov_tx, "Dorovnání částky v CM", false},
    {ob_f_z, "dorovnání rozdílu v kursu Zálohy", false},
    {ob_zal_pos, "314000"},
    {ob_zal_pri, "324000"},
    {ob_zal_pos_d, "314000"},
    {ob_zal_pri_d, "324000"},
};

const Decimal penalty_default = Decimal::from_scaled(5, 2);  // 0.05

// An empty `vat_account` also keeps `ensure_advance_items` from touching the item's VAT rate.
struct AdvanceItem {
  Int number;
  std::string_view name;
  std::string_view account;
  std::string_view vat_account;  // empty: an item without VAT
};

constexpr AdvanceItem advance_items[] = {
    {9996, "zálohová platba vydaná", "314000", ""},
    {9997, "zálohová platba přijatá", "324000", ""},
    {9998, "zálohová platba vydaná daň.", "314000", "343022"},
    {9999, "zálohová platba přijatá daň.", "324000", "343122"},
};

// Writes only fields that are still empty, so a completed row gains no changes from a further
// call.
void give_defaults(Table& settings, Row& row, DocumentKind kind) {
  for (const NumberDefault& d : number_defaults)
    if (row[d.field] == 0) settings.set(row, d.field, d.value);
  if (row[vy_penale].is_zero()) settings.set(row, vy_penale, penalty_default);
  for (const TextDefault& d : text_defaults)
    if ((d.invoice_too || kind != DocumentKind::invoice) && text::trim(row[d.field]).empty())
      settings.set(row, d.field, Text(d.value));
}

// Number and name are written to a new item only, so a renamed item keeps its name. Accounts are
// filled only where blank.
void ensure_advance_items(Table& items, const Decimal& basic_rate) {
  for (const AdvanceItem& item : advance_items) {
    std::optional<Row> found = items.first(polozky::CIS_POLO, item.number);
    Row row = found ? *found : items.append();
    if (!found) {
      items.set(row, polozky::cis_polo, std::to_string(item.number));
      items.set(row, polozky::naz_polo, Text(item.name));
    }
    if (text::trim(row[polozky::ucet_polo]).empty()) items.set(row, polozky::ucet_polo, Text(item.account));
    if (!item.vat_account.empty()) {
      if (text::trim(row[polozky::ucet_dph]).empty()) items.set(row, polozky::ucet_dph, Text(item.vat_account));
      // Unlike the accounts, the rate is overwritten whenever it differs: an item stored with 19
      // under a basic rate of 21 becomes 21. An equal rate is not written, which avoids a needless
      // pending change.
      if (row[polozky::dph_proc] != basic_rate) items.set(row, polozky::dph_proc, basic_rate);
    }
    if (text::trim(row[polozky::zavod_polo]).empty()) items.set(row, polozky::zavod_polo, Text("1"));
  }
}

}  // namespace

// The loop body returns at once, so it yields the first row or falls through to the append when
// there is none.
Row settings_row(Table& uc_nast) {
  for (const Row& row : uc_nast.all()) return row;
  return uc_nast.append();
}

// A blank row, all zeros, gives false. After the defaults the three fields are 2, 2 and 2, and the
// last test gives true.
bool asks_mechanic_breakdown(const Row& settings) {
  return settings[vy_vykon_uc] == 1 || settings[vy_vykon_st] == 1 || settings[vy_mat_st] == 2;
}

// The defaults must come before the switch, which would otherwise be read from zeros on a fresh
// row. An invoice skips the advance items but still leaves `polozky` selected and ordered.
void def_nast(Context& context, DocumentCommon& document) {
  DataSession& data = *context.data;
  data.select(alias_of(SessionTable::uc_nast));
  Table& settings = data.table(alias_of(SessionTable::uc_nast));
  Row row = settings_row(settings);
  give_defaults(settings, row, document.kind);
  document._rozpis_mech = asks_mechanic_breakdown(row);

  data.select(alias_of(SessionTable::polozky));
  Table& items = data.table(alias_of(SessionTable::polozky));
  items.set_order(polozky::CIS_POLO.name);
  if (document.kind != DocumentKind::invoice) ensure_advance_items(items, context.goTC.ats_dph[1]);
}

// Reads only: an empty table gives false and gets no row, unlike in `settings_row`.
bool rozpis_mech(Context& context, DocumentCommon& document) {
  DataSession& data = *context.data;
  const std::string_view alias = alias_of(SessionTable::uc_nast);
  Table* settings = data.find(alias);
  const bool opened_here = settings == nullptr;
  if (opened_here) {
    try {
      settings = &data.open(real_suite_path(context, document.folders.OgCesta_data1 + Text(uc_nast::table.name)),
                            {.alias = std::string(alias), .database = std::string(accounting_database)});
    } catch (const Error& error) {
      // The host's error handler learns why; the caller only hears that no breakdown is asked.
      DialogSuppressed quiet(context.goEr);
      context.goEr.Handle(class_name(document.kind), error, context.data_session_id);
      document._rozpis_mech = false;
      return false;
    }
  } else {
    document.session.use_[static_cast<std::size_t>(SessionTable::uc_nast)] = true;
  }
  bool asks = false;
  for (const Row& row : settings->all()) {
    asks = asks_mechanic_breakdown(row);
    break;
  }
  // Only a table opened by this call is closed; one found open stays as it was.
  if (opened_here) data.close(alias);
  document._rozpis_mech = asks;
  return asks;
}

// Positions count from 1 and the text from 0, so position 4 reads index 3. The position must be at
// least 1, because 0 would wrap to a huge index.
std::string setting_switch(const Row& settings, int position) {
  return text::char_at(settings[ob_dorov_tx], static_cast<std::size_t>(position - 1));
}

// With `uc_ipar1` at 5, binary 101, bits 0 and 2 are set and bit 1 is not.
bool setting_bit(const Row& settings, int bit) { return ((settings[uc_nast::uc_ipar1] >> bit) & 1) != 0; }

// The comparison is exact: a small "a" does not switch on what "A" does, and a position past the
// end matches no letter.
bool setting_switch_is(const Row& settings, int position, std::string_view letter) {
  return setting_switch(settings, position) == letter;
}

}  // namespace dilna
