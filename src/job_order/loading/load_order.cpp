// Loading a job order into the object: the order record, its variant, customers, vehicle,
// tax status, currency, deposits and VAT rates, in one fixed order of steps.
#include <fmt/format.h>

#include <map>
#include <optional>
#include <utility>

#include "application/app_serw.h"
#include "host/failure_paths.h"
#include "job_order/loading/steps.h"
#include "schema/code_lists.h"
#include "schema/job_orders.h"
#include "schema/order_extras.h"
#include "schema/settings.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna {
namespace {

bool bit(Int flags, int n) { return (flags & (Int{1} << n)) != 0; }
bool has(Int flags, Int mask) { return (flags & mask) != 0; }

// Bits of the general settings' z_flags: the DJM surcharge is added by itself, and then also
// to orders of type 5.
constexpr int automatic_djm_bit = 7, automatic_djm_type_5_bit = 23;
// Bits of the variant's vzk_flags: the export kind its new orders take (the second wins).
constexpr int export_1_bit = 6, export_2_bit = 7;
// Bit of the order's id_fak: its deposits are deducted from the amount to pay.
constexpr int deducts_deposits_bit = 2;

// Finds the order by its key and puts aozak on it, or past its last row when there is none.
std::optional<Row> position_on_order(Table& aozak, const Text& czak) {
  std::optional<Row> row = aozak.first(aozak::CZAK, czak);
  aozak.go_to_found(row);
  return row;
}

void take_identity(JobOrder& order, const Row& record) {
  order.s.prepared.z_id = record[aozak::z_id];
  order.s.prepared.v_id = record[aozak::v_id];
  order.s.prepared.f_id = record[aozak::f_id];
  order.s.order.v_k_id = record[aozak::k_id];
  order.s.order.kjm_id = record[aozak::kjm_id];
}

// The variant, its discount policy and its default payer.
void load_variant(JobOrder& order, LoadRun& run, Table& vzk_table, const CustomerCard& orderer_card) {
  JobOrderState& s = order.s;
  s.oVzk = Record(vzk_table.blank());
  const std::optional<Row> variant = vzk_table.first(vzk::DZK_TZK, s.prepared.dzk_id, s.prepared.tzk_id);
  if (!variant) return;
  OrderHeader& h = s.order.header;
  s.oVzk = Record(*variant);
  h.zak_czk_id = (*variant)[vzk::czk_id];
  const Field<Text>* prescribed[] = {&vzk::odvoz_1, &vzk::odvoz_2, &vzk::odvoz_3,
                                     &vzk::odvoz_4, &vzk::odvoz_5, &vzk::odvoz_6};
  for (std::size_t slot = 0; slot < 6; ++slot) h.related[slot].zak_souvis_var = (*variant)[*prescribed[slot]];
  h.related[related_slot::l2].zak_souvis_var = (*variant)[vzk::odvoz_l];
  h.zak_dceny = static_cast<int>((*variant)[vzk::vzk_d_ceny]);
  s.header_kept.zak_popis = (*variant)[vzk::vzk_nazev];
  h.zak_znacka_id = (*variant)[vzk::znacka_id];
  if (run.tiStatus == 0) h.zak_typ = static_cast<int>((*variant)[vzk::tzk_tzk]);
  h.zak_typslevy = discount_type::none;
  rabat_skup(order, run, orderer_card);
  if (s.prepared.f_id != 0) return;
  Table* default_payers = open_alias(order.context, vzkz::table.name);
  if (default_payers == nullptr) return;
  const std::optional<Row> payer = default_payers->first(vzkz::DZK_TZK, s.prepared.dzk_id, s.prepared.tzk_id);
  if (payer && (*payer)[vzkz::z_id] > 0) take_final_customer(order, (*payer)[vzkz::z_id]);
}

// The variants prescribed for the related orders. Most slots prescribe none or the same one,
// so each variant is looked up once.
void load_related_variants(JobOrder& order, Table& vzk_table) {
  OrderHeader& h = order.s.order.header;
  std::map<std::pair<Text, Text>, std::optional<Row>> variants;
  for (int slot : {0, 1, 2, 3, 4, 5, related_slot::l2}) {
    RelatedOrder& related = h.related[static_cast<std::size_t>(slot)];
    const Text kind = text::char_at(related.zak_souvis_var, 0);
    const Text variant = text::char_at(related.zak_souvis_var, 1);
    auto [known, added] = variants.try_emplace({kind, variant});
    if (added) known->second = vzk_table.first(vzk::DZK_TZK, kind, variant);
    const std::optional<Row>& row = known->second;
    if (!row) continue;
    related.zak_souvis_dceny = static_cast<int>((*row)[vzk::vzk_d_ceny]);
    related.zak_souvis_typ = static_cast<int>((*row)[vzk::tzk_tzk]);
    related.zak_souvis_popis = (*row)[vzk::vzk_nazev];
    related.zak_czk_id = (*row)[vzk::czk_id];
  }
}

// The header members of an existing order.
void load_header(JobOrder& order, const Row& r) {
  OrderHeader& h = order.s.order.header;
  PreparedIdentity& p = order.s.prepared;
  h.zak_casdok = r[aozak::atimdok];
  h.zak_casprij = r[aozak::atimpr];
  h.zak_datdok = r[aozak::adatdok];
  h.zak_datprij = r[aozak::adatpr];
  h.zak_pcena = r[aozak::aprecen];
  h.zak_phm = r[aozak::apohon];
  h.zak_addblue = r[aozak::a_akce];
  h.zak_pristavil = r[aozak::aprivez];
  h.zak_tach = r[aozak::atachom];
  h.zak_technik = r[aozak::aprevz];
  h.zak_id_pokldok = r[aozak::id_pokldok];
  h.zak_sleva1 = Decimal();
  h.zak_sleva2 = Decimal();
  h.zak_djm = r[aozak::djm];
  order.s.order.vehicle.v_pristav = static_cast<int>(r[aozak::v_pristav]);
  h.zak_datpv = r[aozak::adatpv];
  if (h.zak_datpv.empty() && p.v_id > 0 && r[aozak::v_pristav] == 1) h.zak_datpv = r[aozak::adatpr];
  p.zak_vyvoz = static_cast<int>(r[aozak::avyvoz]);
  const Int flags = general_flag(order.context, zakazky::z_flags);
  const Int type = r[aozak::tzk_tzk];
  order.s.order.work.lDjmAutomaticky = r[aozak::adatfa].empty() && r[aozak::adatuk].empty() &&
                                       bit(flags, automatic_djm_bit) &&
                                       general_flag(order.context, zakazky::z_djm) == 1 &&
                                       (type == 1 || (type == 5 && bit(flags, automatic_djm_type_5_bit)) || type == 6);
  h.zak_rabsk = r[aozak::a_rabsk];
  h.zak_stani = r[aozak::astani];
  h.zak_datfa = r[aozak::adatfa];
  h.zak_datuk = r[aozak::adatuk];
  h.zak_datukspec = r[aozak::adatuk];
  h.zak_dtdiluk = r[aozak::dtdiluk];
  h.zak_datspl = r[aozak::adatspl];
  h.zak_datuzp = r[aozak::adatuzp];
  h.zak_formauh = r[aozak::atypz];
  if (order.s.host.lc_uhrada)
    if (Table* payment = open_alias(order.context, C_UHRADA::table.name))
      h.zak_formauh = payment->current()[C_UHRADA::c_id];
  h.zak_formauhpredb = r[aozak::atypzp];
  h.zak_uct_objekt = static_cast<int>(r[aozak::uct_objekt]);
  h.zak_doklad = r[aozak::adoklad];
  h.zak_id_doklad = r[aozak::id_doklad];
  p.zak_dobropis = r[aozak::adbps];
  const Field<Text>* numbers[] = {&aozak::czak1, &aozak::czak2, &aozak::czak3,  &aozak::czak4,  &aozak::czak5,
                                  &aozak::czak6, &aozak::czakk, &aozak::czakl1, &aozak::czakl2, &aozak::czakr};
  for (std::size_t slot = 0; slot < related_slot::count; ++slot) h.related[slot].zak_souvis = r[*numbers[slot]];
  h.zak_typ_v_rodici = r[aozak::atypr];
  p.zak_stredisko = r[aozak::stredisko];
  h.zak_nora = r[aozak::zak_nora];
  p.zak_akarta = r[aozak::akarta];
  h.zak_uzi_id_zal = r[aozak::uzi_id_zal];
  h.zak_uzi_id_uza = r[aozak::uzi_id_uza];
  h.zak_vratitdil = static_cast<int>(r[aozak::avratitdil]);
  p.zak_volne_c10 = r[aozak::volne_c10];
}

// Who closed the order.
Text closing_user(JobOrder& order, Int user_id) {
  if (user_id == -1) return order.context.goLn.PS("10620850");
  if (user_id == -10) return order.context.goLn.PS("10664");
  if (user_id > 0)
    if (Table* users = open_alias(order.context, CUZIV::table.name))
      for (const Row& row : users->all())
        if (row[CUZIV::uzi_id] == user_id) return row[CUZIV::uzi_jmeno];
  return std::to_string(user_id);
}

// The currency of an invoiced order, when goApp has its currencies. The flag taken
// at construction is not enough: the fleet batch puts a goApp without currencies in place.
void load_currency(JobOrder& order, const Row& r) {
  const auto* full_app = dynamic_cast<const app_serw*>(order.context.goApp);
  if (!order.s.switches.lExistuje_goApp_omeny || full_app == nullptr || !full_app->oMeny) return;
  const Currencies& currencies = *full_app->oMeny;
  const Text home = text::trim(currencies.oVlastni[csmeny_f::me_kod]);
  BillCurrency& c = order.s.currency;
  c.me_kod = text::trim(r[aozak::me_kod]).empty() ? home : r[aozak::me_kod];
  c.me_cizi = text::trim(c.me_kod) != home;
  if (c.me_cizi) {
    c.me_castka = r[aozak::me_castka];
    c.me_jedn = Decimal(r[aozak::me_jedn]);
    c.me_kurz = r[aozak::me_kurz];
  } else {
    c.me_castka = r[aozak::me_castka].is_zero() ? r[aozak::akoncena] : r[aozak::me_castka];
    c.me_jedn = 1;
    c.me_kurz = 1;
  }
  if (const Record* currency = currencies.find(text::trim(c.me_kod))) {
    c.me_nazev = (*currency)[csmeny_f::me_nazev];
    c.me_symbol = (*currency)[csmeny_f::me_symbol];
  } else {
    c.me_nazev.clear();
    c.me_symbol = c.me_kod;
  }
}

void load_invoiced(JobOrder& order, const Row& r) {
  OrderHeader& h = order.s.order.header;
  order.s.order.work.iOdpocZal = bit(r[aozak::id_fak], deducts_deposits_bit) ? 1 : 0;
  h.zak_uzavrel = closing_user(order, r[aozak::uzi_id_uza]);
  const DateTime closed = r[aozak::dt_uza];
  h.zak_duza = closed.date().dmy();
  h.zak_tuza = closed.empty() ? Text() : fmt::format("{:02}:{:02}", closed.hour(), closed.minute());
  load_currency(order, r);
}

// The stored discounts, unless a contract or the rebate groups decide them.
void take_stored_discounts(JobOrder& order, const Row& r) {
  const Int type = r[aozak::aslevj];
  if (order.s.order.work.lSmlouva || type == 7) return;
  OrderHeader& h = order.s.order.header;
  if (h.zak_slevavyk.is_zero()) h.zak_slevavyk = (type == 1 || type == 2 || type == 4) ? r[aozak::asleva] : Decimal();
  if (h.zak_slevamat.is_zero())
    h.zak_slevamat = (type == 1 || type == 3) ? r[aozak::asleva] : type == 4 ? r[aozak::aslevm] : Decimal();
}

// The first rule of the tax status: company, variant and payment form.
int taxable_by_variant(JobOrder& order) {
  if (order.context.goTC.oFirma.f_platdph == 0) return 0;
  if (order.s.oVzk[vzk::vzk_dan] == 1) return 0;
  if (text::trim(order.s.order.header.zak_formauh) == "N" && order.s.oVzk[vzk::nep_nedan] == 1) return 0;
  return 1;
}

void load_tax_status(JobOrder& order, const Row& r) {
  OrderHeader& h = order.s.order.header;
  const Int stored = r[aozak::adanova];
  h.zak_danova = stored == 0 ? taxable_by_variant(order) : stored == 1 ? 1 : 0;
  h.zak_danova_do_ucta = h.zak_danova;
  if (Table* payment = open_alias(order.context, C_UHRADA::table.name))
    if (text::trim(payment->current()[C_UHRADA::c_id]) == "N") h.zak_danova_do_ucta = 0;
}

// A number stored as text with a point or a comma.
Decimal stored_number(const Text& value) {
  return Decimal::parse(text::trim(text::replace_all(value, ",", "."))).value_or(Decimal());
}

// Without a new read: the stored totals and the tax bases of classes 1 and 2.
void take_stored_deposits(JobOrder& order, const Row& r) {
  OrderHeader& h = order.s.order.header;
  h.zak_zaloha = r[aozak::azaloha];
  h.zak_zakl_danove_zalohy = r[aozak::azakdanzal];
  h.zak_nedanova_zaloha = r[aozak::anedanzal];
  h.zak_zakl_danove_zalohy_1 = Decimal();
  h.zak_zakl_danove_zalohy_2 = Decimal();
  if (Table* values = open_alias(order.context, zak_values::table.name)) {
    if (auto v = values->first(zak_values::RECTYPVAL, order.s.order.aozak_id, Int{6}))
      h.zak_zakl_danove_zalohy_1 = stored_number((*v)[zak_values::zv_value]);
    if (auto v = values->first(zak_values::RECTYPVAL, order.s.order.aozak_id, Int{7}))
      h.zak_zakl_danove_zalohy_2 = stored_number((*v)[zak_values::zv_value]);
  }
  if (h.zak_zakl_danove_zalohy_1.is_zero() && h.zak_zakl_danove_zalohy_2.is_zero() &&
      !h.zak_zakl_danove_zalohy.is_zero())
    h.zak_zakl_danove_zalohy_1 = h.zak_zakl_danove_zalohy;
}

// The steps of an existing order, each reading the order row through the load's one handle,
// so that the stored percentages see the type that flag bit 0 has just written, and the copy of
// the record takes every write before it.
void load_existing(JobOrder& order, LoadRun& run, Table& aozak) {
  const Row blank = aozak.blank();
  const auto row = [&]() -> const Row& { return run.record ? *run.record : blank; };
  load_header(order, row());
  order.s.order.work.iOdpocZal = general_flag(order.context, zakazky::z_OdpocZal) == 2 ? 1 : 0;
  if (!row()[aozak::adatfa].empty()) load_invoiced(order, row());
  load_fleet_and_brand_rows(order);
  if (run.record && has(run.tiFlags, load_flag::store_rebate_type) && run.rebate_group_applies &&
      row()[aozak::aslevj] != discount_type::rebate_groups) {
    aozak.set(*run.record, aozak::aslevj, Int{discount_type::rebate_groups});
    commit_order_row(order, aozak, *run.record);
  }
  take_stored_discounts(order, row());
  if (run.record && order.s.order.v_k_id > 0 && row()[aozak::k_id] == 0) {
    aozak.set(*run.record, aozak::k_id, order.s.order.v_k_id);
    commit_order_row(order, aozak, *run.record);
  }
  load_tax_status(order, row());
  if (has(run.tiFlags, load_flag::read_deposits)) {
    // The deposit read writes the totals through the handle where that is the row the order's
    // number finds; else it finds the order's row itself, and the handle takes what it wrote.
    nacti_zalohy(order, true, run.found_by_number ? &*run.record : nullptr);
    if (run.record && !run.found_by_number) run.record = aozak.get(run.record->recno()).value_or(*run.record);
  } else {
    take_stored_deposits(order, row());
  }
  if (run.record) order.s.order.oZakazka = Record(*run.record);
  load_order_marks(order);
}

void load_new(JobOrder& order) {
  OrderHeader& h = order.s.order.header;
  const DateTime now = order.context.clock.local_now();
  const Date today = now.date();
  h.zak_datprij = today;
  const auto* full_app = dynamic_cast<const app_serw*>(order.context.goApp);
  const bool no_completion_date = order.s.switches.lExistuje_goApp_oZakOsna && full_app != nullptr &&
                                  full_app->oZakOsna && (*full_app->oZakOsna)[osnaza_f::o_bezdtdok] > 0;
  h.zak_datdok = no_completion_date ? Date{} : today.plus_days(static_cast<int>(order.s.oVzk[vzk::dok_dnu]));
  h.zak_datpv = order.s.prepared.v_id == 0 ? Date{} : today;
  h.zak_casprij = fmt::format("{:02}:{:02}:{:02}", now.hour(), now.minute(), now.second());
  h.zak_technik = order.context.goTC.uzi_jmeno;
  const Int default_type = order.s.oVzk[vzk::vzk_sl_typ];
  if (default_type > discount_type::none) {
    h.zak_typslevy = static_cast<int>(default_type);
    const Decimal fixed_rate = order.s.oVzk[vzk::vzk_pevsaz];
    if (default_type == discount_type::single || default_type == discount_type::labour ||
        default_type == discount_type::separate) {
      if (fixed_rate > Decimal()) {
        order.s.order.orderer.pevna_sazba = fixed_rate;
      } else {
        h.zak_sleva1 = order.s.oVzk[vzk::vzk_sl_vyk];
        h.zak_slevavyk = order.s.oVzk[vzk::vzk_sl_vyk];
      }
    }
    if (default_type == discount_type::separate) {
      h.zak_sleva2 = order.s.oVzk[vzk::vzk_sl_mat];
      h.zak_slevamat = order.s.oVzk[vzk::vzk_sl_mat];
    }
    if (default_type == discount_type::material) {
      h.zak_sleva1 = order.s.oVzk[vzk::vzk_sl_mat];
      h.zak_slevamat = order.s.oVzk[vzk::vzk_sl_mat];
    }
    if (default_type == discount_type::shown_value_5 || default_type == discount_type::shown_value_6)
      h.zak_sleva1 = order.s.oVzk[vzk::vzk_sl_mat];
  }
  h.zak_danova = taxable_by_variant(order);
  if (order.context.modules.common != nullptr && order.self != nullptr)
    if (std::unique_ptr<TabletValues> tablet = made_or_none([&] { return order.context.modules.common->zak_tablet(); }))
      tablet->_load_values_order(*order.self);
  const Int variant_flags = order.s.oVzk[vzk::vzk_flags];
  if (bit(variant_flags, export_2_bit))
    order.s.prepared.zak_vyvoz = 2;
  else if (bit(variant_flags, export_1_bit))
    order.s.prepared.zak_vyvoz = 1;
}

// The order's VAT rates, 0 for an order without VAT; the session's cursor follows, each row
// written only when its rate differs, as the session's orders mostly share their rates.
void load_vat_rates(JobOrder& order, const Row& current) {
  OrderVatRates& vat = order.s.order.vat;
  const bool taxable = order.s.order.header.zak_danova != 0;
  vat.sazba_dph = {};
  vat.sazba_dph[1] = taxable ? current[aozak::asazdph1] : Decimal();
  vat.sazba_dph[2] = taxable ? current[aozak::asazdph2] : Decimal();
  vat.sazba_dph[5] = taxable ? current[aozak::asazdph5] : Decimal();
  vat.sazba_dph1 = vat.sazba_dph[1];
  vat.sazba_dph2 = vat.sazba_dph[2];
  vat.sazba_dph5 = vat.sazba_dph[5];
  Table* cursor = open_alias(order.context, CDPH::table.name);
  if (cursor == nullptr) return;
  for (Row row : cursor->all()) {
    const Int type = row[CDPH::cid];
    if (type != 1 && type != 2 && type != 5) continue;
    const Decimal& rate = vat.sazba_dph[static_cast<std::size_t>(type)];
    if (row[CDPH::csazba] != rate) cursor->set(row, CDPH::csazba, rate);
  }
}

// Names and vehicle written back into an existing order.
void write_back(JobOrder& order, LoadRun& run, Table& aozak) {
  if (!run.record) return;
  Row& record = *run.record;
  const JobOrderState& s = order.s;
  if (run.plZmenaDrzitele) {
    aozak.set(record, aozak::aobjed, s.order.orderer.drzitel);
    commit_order_row(order, aozak, record);
  }
  if (run.plZmenaOdberatele) {
    aozak.set(record, aozak::aobjed2, s.order.payer.odberatel);
    commit_order_row(order, aozak, record);
  }
  if (run.plZmenaVozidla) {
    aozak.set(record, aozak::aspz, s.order.vehicle.v_spz);
    aozak.set(record, aozak::akaros, s.order.vehicle.v_vin);
    aozak.set(record, aozak::atypv, s.order.vehicle.v_model);
    aozak.set(record, aozak::adatpro, s.order.vehicle.v_dat_prod);
    commit_order_row(order, aozak, record);
  }
}

void load_history(JobOrder& order, const LoadRun& run) {
  const bool is_new = run.tiStatus == 0;
  const Int statistics = general_flag(order.context, zakazky::z_statzjis);
  const Int history = general_flag(order.context, zakazky::z_histzjis);
  Int bits = 0;
  if (statistics == 1 || (statistics == 2 && is_new)) bits |= history_want::customer;
  if (history == 1 || (history == 2 && is_new)) bits |= history_want::vehicle;
  if ((bits & history_want::vehicle) == 0)
    if (Table* listed = open_alias(order.context, cHistorie::table.name))
      for (Row row : listed->all()) listed->remove(row);
  if (bits != 0) historie_vozidla(order, bits);
}

}  // namespace

void naplneni(JobOrder& order, int tiStatus, const Text& tcZakazka, std::optional<Int> tiFlags, bool with_invoice) {
  Context& context = order.context;
  DataSession& session = *context.data;
  Table& aozak = session.table(aozak::table.name);
  Table& vzk_table = session.table(vzk::table.name);
  LoadRun run{.tiStatus = tiStatus, .tcZakazka = tcZakazka, .tiFlags = tiFlags.value_or(0)};
  run.with_invoice = with_invoice;
  order.s.switches.iBuffAozak = static_cast<int>(aozak.buffering());
  run.plZmenaDrzitele = has(run.tiFlags, load_flag::write_holder);
  run.plZmenaOdberatele = has(run.tiFlags, load_flag::write_payer);
  run.plZmenaVozidla = has(run.tiFlags, load_flag::write_vehicle);
  const bool existing = tiStatus != 0;
  const Text new_label = context.goLn.PS("QOR64");

  if (text::trim(run.tcZakazka).empty()) {
    if (existing) {
      if (!aozak.eof()) run.record = aozak.current();
      run.tcZakazka = aozak.current()[aozak::czak];
    } else {
      run.tcZakazka = new_label;
    }
  } else {
    run.record = position_on_order(aozak, run.tcZakazka);
    run.found_by_number = run.record.has_value();
  }
  if (!text::trim(run.tcZakazka).empty() && run.tcZakazka != new_label) {
    order.s.prepared.dzk_id = text::char_at(run.tcZakazka, 0);
    order.s.prepared.tzk_id = text::char_at(run.tcZakazka, 1);
  }
  order.s.order.czak = run.tcZakazka;
  // The row aozak stands on: the order found, blank past the end when there is none, and for a
  // new order without a number the row the host has positioned, whose id, VAT rates and bank
  // account the new order takes. Only the order found is written, through its handle.
  const Row positioned = run.record ? Row() : aozak.current();
  const auto current = [&]() -> const Row& { return run.record ? *run.record : positioned; };
  order.s.order.aozak_id = current()[aozak::aozak_id];
  if (existing) take_identity(order, current());

  const std::optional<VehicleCard> vehicle = vozidlo(order);
  const CustomerCard orderer_card = zakaznik(order, run, vehicle);
  order.s.order.header.zak_typ = static_cast<int>(current()[aozak::tzk_tzk]);
  load_variant(order, run, vzk_table, orderer_card);
  load_related_variants(order, vzk_table);

  if (existing)
    load_existing(order, run, aozak);
  else
    load_new(order);

  load_first_date_time(order);
  load_vat_rates(order, current());
  load_cost_centre_name(order);
  OrderReset& o = order.s.order;
  o.orderer.drzitel = display_name(o.orderer.names, o.orderer.pf, o.orderer.h.firma1);
  o.payer.odberatel = display_name(o.payer.names, o.payer.pf, order.s.customers_kept.fr.firma1);
  if (existing) write_back(order, run, aozak);
  skupiny(order);
  doplnky(order, &run);
  load_history(order, run);
  load_bank_account(order, current());
  zjisti_uschovu_pneu(order);
  if (order.s.switches.lZnacka7) load_brand_7_checks(order);
  zakaznicke_skupiny(order);
  napln_joby(order);
  smluvni_cena_zakazky(order);
  if (order.s.order.totals.lSmluvniCena) order.s.order.work.lDjmAutomaticky = false;
  eet_dotaz_na_kody(order);
  session.select(aozak::table.name);
}

}  // namespace dilna
