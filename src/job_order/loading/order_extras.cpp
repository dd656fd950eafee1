// The load's steps over the order's extra tables: the fleet and brand rows, the order's marks
// and notes, its first date and time, cost centre, bank account and the brand-7 checks. Each
// table counts only when it is open, except the brand-7 lists, which the load opens itself.
#include <fmt/format.h>

#include <filesystem>

#include "host/table_homes.h"
#include "job_order/loading/steps.h"
#include "schema/fleet.h"
#include "schema/job_orders.h"
#include "schema/order_extras.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna {
namespace {

Text hours_minutes(const DateTime& at) {
  return at.empty() ? blanks(5) : fmt::format("{:02}:{:02}", at.hour(), at.minute());
}

// The order's row of an extra table, when the table is open and has one.
std::optional<Row> order_row(JobOrder& order, std::string_view alias, const Tag& tag) {
  Table* table = open_alias(order.context, alias);
  if (table == nullptr) return std::nullopt;
  return table->first(tag, order.s.order.czak);
}

// A brand-7 list, opened below the data root when it is not open yet; null when it cannot be.
Table* brand_007_table(JobOrder& order, const TableDef& def) {
  if (Table* open = open_alias(order.context, def.name)) return open;
  try {
    return &order.context.data->open(table_path(order.context.goTC, def), {.alias = std::string(def.name)});
  } catch (const Error&) {
    return nullptr;
  }
}

// 2 when the list holds the model, 1 when not, -2 when the list cannot be opened.
template <class... K>
int model_listed(JobOrder& order, const TableDef& def, const Tag& tag, const K&... key) {
  Table* list = brand_007_table(order, def);
  if (list == nullptr) return -2;
  return list->first(tag, key...) ? 2 : 1;
}

}  // namespace

void vytvoreni_ozak_702(JobOrder& order) {
  Record blank(order.context.data->table(zak_702::table.name).blank());
  // by name: the date and the two times are members the object adds to the table's row
  blank.set("datum_zas", Value(Date{}));   // by name: as above
  blank.set("zac_cas", Value(blanks(5)));  // by name: as above
  blank.set("kon_cas", Value(blanks(5)));  // by name: as above
  order.s.oZak_702 = std::move(blank);
}

void naplneni_ozak_702(JobOrder& order, const Row& row) {
  Record filled(row);
  const DateTime start = row[zak_702::zac_zas];
  filled.set("datum_zas", Value(start.date()));                        // by name: as above
  filled.set("zac_cas", Value(hours_minutes(start)));                  // by name: as above
  filled.set("kon_cas", Value(hours_minutes(row[zak_702::kon_zas])));  // by name: as above
  order.s.oZak_702 = std::move(filled);
}

void vytvoreni_ozak_007(JobOrder& order) {
  order.s.oZak_007 = Record(order.context.data->table(zak_007::table.name).blank());
}

void naplneni_ozak_007(JobOrder& order, const Row& row) { order.s.oZak_007 = Record(row); }

void clear_brand_records(JobOrder& order) {
  if (order.s.switches.lZnacka702 && open_alias(order.context, zak_702::table.name)) vytvoreni_ozak_702(order);
  if (order.s.switches.lZnacka7 && open_alias(order.context, zak_007::table.name)) vytvoreni_ozak_007(order);
}

void load_fleet_and_brand_rows(JobOrder& order) {
  if (order.s.switches.lZnacka400)
    if (std::optional<Row> row = order_row(order, fleet::table.name, fleet::CZAK)) {
      order.s.order.oFleet_400 = Record(*row);
      order.s.order.header.zak_fleet = (*row)[fleet::fleetcislo];
      // A fleet order is billed on the distributor's own bill whatever its variant names.
      if (!text::trim(order.s.order.header.zak_fleet).empty())
        order.s.oVzk.set(vzk::vzk_r_zau, Text("_reka400fleetcze"));
    }
  if (order.s.switches.lFiatBrand)
    if (std::optional<Row> row = order_row(order, vsv_fiatbrand::table.name, vsv_fiatbrand::CZAK))
      order.s.order.oVSV_fiatbrand = Record(*row);
}

void load_order_marks(JobOrder& order) {
  OrderReset& o = order.s.order;
  if (std::optional<Row> row = order_row(order, kampanr::table.name, kampanr::CZAK))
    o.work.iNaslednaPece = static_cast<int>((*row)[kampanr::ma_zajem]);
  if (std::optional<Row> row = order_row(order, zak_pozn::table.name, zak_pozn::CZAK))
    o.work.cVymeneneDily = (*row)[zak_pozn::pozn];
  if (order.active != nullptr && order.active->lPodporaZnacky_9().value_or(false))
    if (Table* brand_9 = open_alias(order.context, zak_spec::table.name)) {
      const Row current = brand_9->current();
      o.header.zak_zp_dopr = current[zak_spec::zp_dopr];
      o.header.zak_stav_mth_p = current[zak_spec::stav_mth_p];
      o.header.zak_stav_mth_n = current[zak_spec::stav_mth_n];
      o.header.zak_apohon_n = current[zak_spec::apohon_n];
      o.header.zak_misto_urc = current[zak_spec::misto_urc];
    }
  o.header.zak_uplatnen_qx = order_row(order, order_mark::qx_zak.name, order_mark::CZAK).has_value();
  if (order.s.switches.lZnacka702)
    if (std::optional<Row> row = order_row(order, zak_702::table.name, zak_702::CZAK)) naplneni_ozak_702(order, *row);
  if (order.s.switches.lZnacka7) {
    if (std::optional<Row> row = order_row(order, zak_007::table.name, zak_007::CZAK)) naplneni_ozak_007(order, *row);
    if (std::optional<Row> row = order_row(order, zak_hodnoty::table.name, zak_hodnoty::CZAK))
      if (!(*row)[zak_hodnoty::adatuk].empty()) o.header.zak_datukspec = (*row)[zak_hodnoty::adatuk];
  }
  if (order_row(order, order_mark::ext_zak.name, order_mark::CZAK)) o.header.zak_ext = 1;
}

void load_first_date_time(JobOrder& order) {
  std::optional<Row> row = order_row(order, zak_hodnoty::table.name, zak_hodnoty::CZAK);
  if (!row || (*row)[zak_hodnoty::adattimprv].empty()) return;
  order.s.order.header.zak_adattimprv = (*row)[zak_hodnoty::adattimprv];
  set_zak_adattimprv(order.s.order.header, false);
}

void load_cost_centre_name(JobOrder& order) {
  Table* centres = open_alias(order.context, cur_str::table.name);
  const Text& centre = order.s.prepared.zak_stredisko;
  if (centres == nullptr || text::trim(centre).empty()) return;
  const std::optional<Row> row = centres->first(cur_str::STREDISKO, centre);
  order.s.order.header.zak_strednazev = row ? (*row)[cur_str::nazev_po] : Text();
}

void create_bank_accounts_cursor(JobOrder& order) {
  DataSession* session = order.context.data;
  if (session == nullptr || session->is_open(sysfuc_d::cursor.name)) return;
  Table* accounts = open_alias(order.context, sysfuc_d::table.name);
  if (accounts == nullptr) {
    try {
      // Asking first spares the failed open of a table the installation lacks, which every
      // new order object would pay again.
      const std::filesystem::path path = table_path(order.context.goTC, sysfuc_d::table);
      if (!session->exists(path)) return;
      accounts = &session->open(path);
    } catch (const Error&) {
      return;  // the load takes the company card's accounts instead
    }
  }
  Table& copy = session->create_cursor(sysfuc_d::cursor.name, sysfuc_d::cursor);
  for (const Row& row : accounts->all()) copy.append(row);
}

namespace {

// The company card's accounts in the session's cursor CUCTY, made once per session.
Table& card_accounts(JobOrder& order) {
  if (Table* open = open_alias(order.context, CUCTY::table.name)) return *open;
  Table& cursor = order.context.data->create_cursor(CUCTY::table.name, CUCTY::table);
  for (const CardBankAccount& account : order.context.goTC.oFirma.accounts) {
    Row row = cursor.append();
    cursor.set(row, CUCTY::cu_id, account.id);
    cursor.set(row, CUCTY::cu_predc, account.predc);
    cursor.set(row, CUCTY::cu_cislo, account.cislo);
    cursor.set(row, CUCTY::cu_bkod, account.bkod);
    cursor.set(row, CUCTY::cu_nazev, account.nazev);
    cursor.set(row, CUCTY::cu_swift, account.swift);
    cursor.set(row, CUCTY::cu_iban, account.iban);
  }
  return cursor;
}

struct AccountText {
  Text predc, cislo, bkod, nazev, iban, swift;
};

std::optional<AccountText> account_of(JobOrder& order, Int id) {
  if (Table* all = open_alias(order.context, sysfuc_d::cursor.name)) {
    const std::optional<Row> r = all->first(sysfuc_d::FU_ID, id);
    if (!r) return std::nullopt;
    return AccountText{(*r)[sysfuc_d::fu_predc], (*r)[sysfuc_d::fu_cislo], (*r)[sysfuc_d::fu_bkod],
                       (*r)[sysfuc_d::fu_nazev], (*r)[sysfuc_d::fu_iban],  (*r)[sysfuc_d::fu_swift]};
  }
  const std::optional<Row> r = card_accounts(order).first(CUCTY::CU_ID, id);
  if (!r) return std::nullopt;
  return AccountText{(*r)[CUCTY::cu_predc], (*r)[CUCTY::cu_cislo], (*r)[CUCTY::cu_bkod],
                     (*r)[CUCTY::cu_nazev], (*r)[CUCTY::cu_iban],  (*r)[CUCTY::cu_swift]};
}

}  // namespace

void load_bank_account(JobOrder& order, const Row& current) {
  OrderHeader& h = order.s.order.header;
  h.zak_ucet_id = current[aozak::fu_id];
  if (h.zak_ucet_id == 0) h.zak_ucet_id = order.context.goTC.oFirma.f_hucid;
  card_accounts(order);
  if (h.zak_ucet_id == 0) return;
  const std::optional<AccountText> account = account_of(order, h.zak_ucet_id);
  if (!account) return;
  const Text prefix = text::trim(account->predc);
  h.zak_ucet = (prefix.empty() ? Text() : prefix + "-") + text::trim(account->cislo) + "/" + text::trim(account->bkod) +
               "  " + text::trim(account->nazev);
  h.zak_iban = account->iban;
  h.zak_swift = account->swift;
}

void load_brand_7_checks(JobOrder& order) {
  WorkFlags& w = order.s.order.work;
  const Text model = text::trim(order.s.vehicle_kept.v_proved);
  if (model.empty()) {
    w.iExistSI007 = w.iExistUdrun007 = -1;
  } else {
    w.iExistSI007 = model_listed(order, si_007::table, si_007::MODEL_KOD, model);
    const Text country = order.context.goTC.iNarodSpec == national_variant::slovak ? "SK" : "CZ";
    w.iExistUdrun007 = model_listed(order, udruny::table, udruny::MODEL_KOD, model, country);
  }
  auto has_row = [&](const TableDef& def, const Tag& tag) {
    Table* table = brand_007_table(order, def);
    return table != nullptr && table->first(tag, order.s.order.czak).has_value();
  };
  w.iExistGoodWill007 = has_row(order_mark::goodwill, order_mark::CZAK) ? 1 : 0;
  w.iExistZadostNV007 = has_row(order_mark::zadostnv, order_mark::CZAK) ? 1 : 0;
  if (Table* lent = brand_007_table(order, nahr_vozy::table))
    if (std::optional<Row> row = lent->first(nahr_vozy::CZAK, order.s.order.czak))
      w.iNahrVuz007 = static_cast<int>((*row)[nahr_vozy::nahr_vuz]);
}

}  // namespace dilna
