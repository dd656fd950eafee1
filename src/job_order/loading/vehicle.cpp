// The vehicle side of a loaded order: the vehicle card and the small-material surcharge.
#include "job_order/loading/steps.h"
#include "schema/settings.h"

namespace dilna {

std::optional<VehicleCard> vozidlo(JobOrder& order) {
  Vehicle& v = order.s.order.vehicle;
  // The members a card may lack survive from the previous vehicle unless blanked first.
  order.s.vehicle_kept = VehicleKept{};
  order.s.order.oVozidla.reset();
  VehicleModule* module = order.context.modules.vehicle;
  if (module == nullptr) return std::nullopt;
  std::optional<VehicleCard> card = module->call_frm(order.s.prepared.v_id);
  if (!card) return std::nullopt;
  const VehicleCard& c = *card;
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
  if (c.oVozidAd)
    for (const VehicleServiceRecord& r : *c.oVozidAd) {
      switch (r.status) {
        case 2:
          v.v_intro_mm = r.dt_int, v.v_intro_km = r.km_int, v.v_km_ro = r.km_last, v.v_dat_ro = r.dt_last;
          break;
        case 3:
          v.v_intbr_mm = r.dt_int, v.v_dat_br = r.dt_last;
          break;
        case 4:
          v.v_intch_mm = r.dt_int, v.v_dat_ch = r.dt_last;
          break;
        case 5:
          v.v_intol_mm = r.dt_int, v.v_intol_km = r.km_int, kept.v_km_ol = r.km_last, v.v_dat_ol = r.dt_last;
          break;
        default:
          break;
      }
    }
  order.s.order.oVozidla = card;
  return card;
}

void zjisti_uschovu_pneu(JobOrder& order) { order.s.order.work.iPneSeUs_uskladneno = 0; }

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
  return value.rounded(rounding == 1 ? 0 : rounding == 2 ? 1 : 2);
}

}  // namespace dilna
