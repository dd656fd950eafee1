#pragma once
// VehicleModule as the job order reaches it: the vehicle card of a vehicle id.
#include <optional>
#include <vector>

#include "base/date.h"
#include "base/decimal.h"
#include "base/value.h"

namespace dilna {

// One service record of a vehicle: 2 timing belt, 3 brake fluid, 4 coolant, 5 oil.
struct VehicleServiceRecord {
  int status = 0;
  Int dt_int = 0;   // interval in months
  Int km_int = 0;   // interval in kilometres
  Int km_last = 0;  // odometer reading at the last service
  Date dt_last;     // date of the last service
};

// The vehicle card. Texts as the card holds them; the job order pads them to its own widths.
struct VehicleCard {
  Int v_id = 0;
  Int v_z_id = 0;   // the holder's customer id; 0 for none
  Int v_ko_id = 0;  // the holder's contact person
  Text v_vin, v_mot, v_spz, v_gar_id, v_model, v_popis, v_pozn, v_barva, v_k_barva, v_org, v_kod, v_kod2, v_druh,
      v_specif, v_typ_kar, v_vyrobce, v_palivo, v_pohon, v_prevod, v_proved, v_priste, v_obsah, v_kodmod;
  Date v_dat_prod, v_dat_pr1, v_dat_pr2, v_dat_pr3, v_dat_pr, v_stk, v_emise;
  std::optional<Date> v_dz;                 // none when the card's value is not a date
  Decimal v_obrat, v_slevamat, v_slevavvk;  // the labour discount is spelled with a double v
  Int v_vlastni = 0, v_rok_v = 0, v_int_mm = 0, v_km_pr = 0, v_int_km = 0, v_typslevy = 0, v_prog = 0;
  Int v_pos_km = 0;
  Int v_znac_id = 0;  // brand
  // The payer named on the vehicle, and its leasing company with the leasing period.
  Int v_fv_id = 0;
  int v_l_typ = 0;
  Int v_l_id = 0;
  Date v_l_oddatum, v_l_dodatum;
  // Service records; none when the card carries no such collection.
  std::optional<std::vector<VehicleServiceRecord>> oVozidAd;
};

class VehicleModule {
 public:
  virtual ~VehicleModule() = default;
  // The card of a vehicle id (the host's call_frm with 1 and 4); none when there is no card.
  virtual std::optional<VehicleCard> call_frm(Int v_id) = 0;
};

}  // namespace dilna
