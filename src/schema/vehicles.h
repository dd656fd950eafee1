#pragma once
// Vehicle cards and their service records, as the workshop's vehicle register keeps them.
#include "schema/homes.h"
#include "tables/field.h"

namespace dilna {

// One card per vehicle.
namespace vozid_ev {
inline constexpr Field<Int> v_id{"v_id", 11};             // vehicle id
inline constexpr Field<Int> v_z_id{"v_z_id", 11};         // owner: customer id
inline constexpr Field<Int> v_fv_id{"v_fv_id", 11};       // customer who pays for the vehicle, 0 the owner
inline constexpr Field<Int> v_ko_id{"v_ko_id", 11};       // contact person of the owner
inline constexpr Field<Int> v_znac_id{"v_znac_id", 11};   // brand id
inline constexpr Field<Text> v_vin{"v_vin", 21};          // vehicle identification number
inline constexpr Field<Text> v_spz{"v_spz", 10};          // registration plate
inline constexpr Field<Text> v_vyrobce{"v_vyrobce", 30};  // make
inline constexpr Field<Text> v_model{"v_model", 20};      // model
inline constexpr Field<Text> v_kodmod{"v_kodmod", 15};    // model code of the maker
inline constexpr Field<Text> v_mot{"v_mot", 20};          // engine code
inline constexpr Field<Int> v_obsah{"v_obsah", 5};        // engine capacity in cm³
inline constexpr Field<Text> v_palivo{"v_palivo", 15};    // fuel
inline constexpr Field<Text> v_barva{"v_barva", 20};      // colour
inline constexpr Field<Date> v_dat_prod{"v_dat_prod"};    // production date
inline constexpr Field<Int> v_rok_v{"v_rok_v", 4};        // model year
inline constexpr Field<Date> v_dat_pr{"v_dat_pr"};        // first registration
inline constexpr Field<Int> v_pos_km{"v_pos_km", 7};      // last odometer reading in km
inline constexpr Field<Date> v_stk{"v_stk"};              // next roadworthiness test
inline constexpr Field<Date> v_emise{"v_emise"};          // next emission test
inline constexpr Field<Text> v_pozn{"v_pozn"};            // note
inline constexpr Tag V_ID{"V_ID", v_id};
inline constexpr Tag V_Z_ID{"V_Z_ID", v_z_id};
inline constexpr Tag V_SPZ{"V_SPZ", upper(v_spz)};
inline constexpr Tag V_VIN{"V_VIN", upper(v_vin)};
inline constexpr FieldInfo fields[] = {v_id,       v_z_id,  v_fv_id,  v_ko_id,  v_znac_id, v_vin,    v_spz,
                                       v_vyrobce,  v_model, v_kodmod, v_mot,    v_obsah,   v_palivo, v_barva,
                                       v_dat_prod, v_rok_v, v_dat_pr, v_pos_km, v_stk,     v_emise,  v_pozn};
inline constexpr Tag tags[] = {V_ID, V_Z_ID, V_SPZ, V_VIN};
inline constexpr TableDef table{"vozid_ev", fields, tags, "v_id", home::vehicles};
}  // namespace vozid_ev

// Service records of a vehicle: the interval and the last service of each kind.
namespace vozid_ad {
inline constexpr Field<Int> v_id{"v_id", 11};
inline constexpr Field<Int> status{"status", 2};    // kind of service
inline constexpr Field<Int> dt_int{"dt_int", 4};    // interval in months
inline constexpr Field<Int> km_int{"km_int", 7};    // interval in kilometres
inline constexpr Field<Int> km_last{"km_last", 7};  // odometer reading at the last service
inline constexpr Field<Date> dt_last{"dt_last"};    // date of the last service
inline constexpr Tag V_ID{"V_ID", v_id, status};
inline constexpr FieldInfo fields[] = {v_id, status, dt_int, km_int, km_last, dt_last};
inline constexpr Tag tags[] = {V_ID};
inline constexpr TableDef table{"vozid_ad", fields, tags, {}, home::vehicles};
}  // namespace vozid_ad

// Kinds of service records.
namespace service_kind {
inline constexpr Int timing_belt = 2;
inline constexpr Int brake_fluid = 3;
inline constexpr Int coolant = 4;
inline constexpr Int oil = 5;
}  // namespace service_kind

}  // namespace dilna
