// The vehicle side of a loaded order: the vehicle card, tyre storage, the brand-7 campaigns,
// the vehicle tables for the host and the small-material surcharge.
#include "host/failure_paths.h"
#include "host/table_homes.h"
#include "job_order/loading/steps.h"
#include "schema/order_extras.h"
#include "schema/settings.h"
#include "schema/vehicles.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna {
namespace {

// A card without its own service records takes them from the register's table, all but the
// oil service, which only the card carries.
std::vector<VehicleServiceRecord> register_service_records(JobOrder& order, Int v_id) {
  std::vector<VehicleServiceRecord> records;
  Table* table = open_alias(order.context, vozid_ad::table.name);
  if (table == nullptr) return records;
  for (const Row& row : table->find(vozid_ad::V_ID, v_id)) {
    const Int status = row[vozid_ad::status];
    if (status < service_kind::timing_belt || status > service_kind::coolant) continue;
    records.push_back({static_cast<int>(status), row[vozid_ad::dt_int], row[vozid_ad::km_int], row[vozid_ad::km_last],
                       row[vozid_ad::dt_last]});
  }
  return records;
}

Text compact_plate(const Text& plate) { return text::replace_all(text::replace_all(plate, "-", ""), " ", ""); }

// The card's members as the order's vehicle holds them; the kilometres never go back.
void take_card(JobOrder& order, const VehicleCard& c) {
  Vehicle& v = order.s.order.vehicle;
  v.v_vin = c.v_vin;
  v.v_vin_tisk = c.v_vin;
  v.v_mot = c.v_mot;
  v.v_spz = c.v_spz;
  v.v_spz_tisk = c.v_spz;
  v.v_gar_id = c.v_gar_id;
  v.v_model = c.v_model;
  v.v_dat_prod = c.v_dat_prod;
  v.v_popis = c.v_popis;
  v.v_pozn = c.v_pozn;
  v.v_obrat = c.v_obrat;
  v.v_barva = c.v_barva;
  v.v_k_barva = c.v_k_barva;
  v.v_org = c.v_org;
  v.v_kod = c.v_kod;
  v.v_kod2 = c.v_kod2;
  v.v_druh = c.v_druh;
  v.v_vlastni = c.v_vlastni;
  v.v_rok_v = c.v_rok_v;
  v.v_specif = c.v_specif;
  v.v_typ_kar = c.v_typ_kar;
  v.v_dat_pr = c.v_dat_pr;
  v.v_int_mm = c.v_int_mm;
  v.v_km_pr = c.v_km_pr;
  v.v_int_km = c.v_int_km;
  v.v_vyrobce = c.v_vyrobce;
  v.v_priste = c.v_priste;
  v.v_typslevy = c.v_typslevy;
  v.v_slevamat = c.v_slevamat;
  v.v_stk = c.v_stk;
  v.v_emise = c.v_emise;
  v.v_prog = c.v_prog;
  v.v_obsah = c.v_obsah;
  v.v_kodmod = c.v_kodmod;
  v.v_pos_km = std::max(v.v_pos_km, c.v_pos_km);
  if (order.s.order.v_k_id == 0) order.s.order.v_k_id = c.v_ko_id;
  v.v_znacka_id = c.v_znac_id;
  v.v_slevavyk = c.v_slevavvk;
  v.v_dz = c.v_dz.value_or(Date{});
  VehicleKept& kept = order.s.vehicle_kept;
  kept.v_dat_pr1 = c.v_dat_pr1;
  kept.v_dat_pr2 = c.v_dat_pr2;
  kept.v_dat_pr3 = c.v_dat_pr3;
  kept.v_palivo = c.v_palivo;
  kept.v_pohon = c.v_pohon;
  kept.v_prevod = c.v_prevod;
  kept.v_proved = c.v_proved;
}

// The intervals and last services of the vehicle, one kind of service a record.
void take_service_records(JobOrder& order, const std::vector<VehicleServiceRecord>& records) {
  Vehicle& v = order.s.order.vehicle;
  VehicleKept& kept = order.s.vehicle_kept;
  for (const VehicleServiceRecord& r : records) {
    switch (r.status) {
      case service_kind::timing_belt:
        v.v_intro_mm = r.dt_int, v.v_intro_km = r.km_int, v.v_km_ro = r.km_last, v.v_dat_ro = r.dt_last;
        break;
      case service_kind::brake_fluid:
        v.v_intbr_mm = r.dt_int, v.v_dat_br = r.dt_last;
        break;
      case service_kind::coolant:
        v.v_intch_mm = r.dt_int, v.v_dat_ch = r.dt_last;
        break;
      case service_kind::oil:
        v.v_intol_mm = r.dt_int, v.v_intol_km = r.km_int, kept.v_km_ol = r.km_last, v.v_dat_ol = r.dt_last;
        break;
      default:
        break;
    }
  }
}

}  // namespace

std::optional<VehicleCard> vozidlo(JobOrder& order) {
  // The members a card may lack survive from the previous vehicle unless blanked first.
  order.s.vehicle_kept = VehicleKept{};
  order.s.order.oVozidla.reset();
  VehicleModule* module = order.context.modules.vehicle;
  if (module == nullptr) return std::nullopt;
  // A card object that cannot be made is no card, silently: the order loads without it.
  std::optional<VehicleCard> card;
  try {
    card = as_run_time_error([&] { return module->call_frm(order.s.prepared.v_id); });
  } catch (const Error&) {
    return std::nullopt;
  }
  if (!card) return std::nullopt;
  take_card(order, *card);
  take_service_records(order, card->oVozidAd ? *card->oVozidAd : register_service_records(order, card->v_id));
  order.s.order.oVozidla = card;
  return card;
}

void zjisti_uschovu_pneu(JobOrder& order) {
  int& stored = order.s.order.work.iPneSeUs_uskladneno;
  stored = 0;
  const Int v_id = order.s.prepared.v_id;
  Table* vehicles = open_alias(order.context, pn_vozidlo::table.name);
  Table* storage = open_alias(order.context, pn_sklad::table.name);
  if (v_id == 0 || vehicles == nullptr || storage == nullptr) return;
  auto in_storage = [&](const Row& vehicle) {
    for (const Row& place : storage->find(pn_sklad::VOZIDLO_ID, vehicle[pn_vozidlo::vozidlo_id]))
      if (place[pn_sklad::stav] == 1) return true;
    return false;
  };
  for (const Row& vehicle : vehicles->find(pn_vozidlo::V_ID, v_id))
    if (in_storage(vehicle)) return void(stored = 1);
  // By the plate, blanks and dashes aside. The key also ignores letter case, so its rows are
  // compared once more as they are.
  const Text plate = compact_plate(order.s.order.vehicle.v_spz);
  if (plate.empty()) return;
  // A tyre module's table made without the plate key gets it when it is next opened with its
  // schema while nobody uses it; until then it is read by the vehicle id alone, never row by
  // row: the table grows with the years.
  if (!vehicles->has_tag(pn_vozidlo::ASPZ_BM.name)) return;
  for (const Row& vehicle : vehicles->find(pn_vozidlo::ASPZ_BM, plate))
    if (compact_plate(vehicle[pn_vozidlo::aspz]) == plate && in_storage(vehicle)) return void(stored = 1);
}

void kampane(JobOrder& order) {
  Table* campaigns = open_alias(order.context, kampanh::table.name);
  Table* handled = open_alias(order.context, kampanr::table.name);
  const std::optional<Date> earliest_end = order.active ? order.active->dKampanMusiKoncitNejdrive() : std::nullopt;
  if (!order.s.switches.lZnacka7 || campaigns == nullptr || handled == nullptr || !earliest_end) return;
  campaigns->set_order(kampanh::PLA_DO.name);
  const Date today = order.context.clock.local_now().date();
  Orderer& o = order.s.order.orderer;
  bool& active = order.s.order.work.lNejakaAktivniKampan;
  // Only campaigns that end on the earliest end or later count: the walk starts there.
  for (const Row& campaign : campaigns->from(kampanh::PLA_DO, *earliest_end)) {
    if (campaign[kampanh::pla_do] < *earliest_end || campaign[kampanh::pla_od] > today) continue;
    const Int id = campaign[kampanh::id_kamp];
    if (std::optional<Row> row = handled->first(kampanr::IDKIDVCZAK, id, order.s.prepared.v_id)) {
      if (text::trim((*row)[kampanr::czak]) == text::trim(order.s.order.czak)) o.SpadaDoKampane = active = true;
      if (!text::trim((*row)[kampanr::pozn]).empty()) {
        o.NabidkaPoKampani = true;
        o.StavNabid = static_cast<int>((*row)[kampanr::stav_nabid]);
      }
      continue;
    }
    active = true;
    for (const Row& row : handled->find(kampanr::IDKIDZCZAK, id, order.s.prepared.z_id))
      if (text::trim(row[kampanr::czak]).empty() || row[kampanr::osloven] == 1) {
        o.SpadaDoKampane = true;
        break;
      }
  }
}

bool database_vozidel(JobOrder& order, std::string_view action) {
  DataSession& session = *order.context.data;
  if (text::upper(text::trim(Text(action))) == "OPEN") {
    try {
      for (const TableDef* def : {&vozid_ev::table, &vozid_ad::table})
        session.open(table_path(order.context.goTC, *def), {.alias = std::string(def->name)});
    } catch (const Error&) {
      return false;
    }
    return true;
  }
  for (std::string_view alias : {vozid_ev::table.name, vozid_ad::table.name})
    if (session.is_open(alias)) session.close(alias);
  if (session.is_database_open("VOZIDLA")) {
    const std::string before = session.current_database();
    session.close_database("VOZIDLA");
    if (!before.empty() && !text::equal_ignoring_case(before, "VOZIDLA")) session.set_current_database(before);
  }
  return true;
}

Decimal hodnota_djm(const Context& context, const Decimal& material, const Decimal& labour) {
  const Record* settings = general_settings(context);
  if (settings == nullptr || (*settings)[zakazky::z_djm] == 0) return Decimal();
  const Decimal percent = (*settings)[zakazky::z_djmproc];
  const Int base = (*settings)[zakazky::z_djmzceho];
  if (percent.is_zero() || base == 0) return Decimal();
  Decimal value;
  switch (base) {
    case 1:
      value = material * percent / 100;
      break;
    case 2:
      value = labour * percent / 100;
      break;
    case 3:
      value = (material + labour) * percent / 100;
      break;
    default:
      return Decimal();
  }
  const Decimal limit = (*settings)[zakazky::z_djmkc];
  if (Decimal((*settings)[zakazky::z_djmomez]) * limit > Decimal() && value > limit) value = limit;
  const Int rounding = (*settings)[zakazky::z_djmzaok];
  return value.rounded(rounding == 1 ? 0 : rounding == 2 ? 1 : 2, Rounding::half_away_from_zero);
}

}  // namespace dilna
