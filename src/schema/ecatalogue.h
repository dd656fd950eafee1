#pragma once
// The first distributor's e-catalogue: the vehicles registered there and their detail items,
// the brand's settings row that names the catalogue user, the credentials list that corrects
// the stock suppliers' logins, and the cursors that the catalogue form shows.
#include "schema/homes.h"
#include "tables/field.h"

namespace dilna {

namespace home {
// Installation data that is not among the company's tables: the distributor's credentials list.
inline constexpr TableHome system_service{TableRoot::system_root, "service\\"};
}  // namespace home

// One row per vehicle registered in the catalogue.
namespace isc_reg {
inline constexpr Field<Int> v_id{"v_id", 11};          // the vehicle's id in the vehicle register
inline constexpr Field<Int> e_id{"e_id", 11};          // catalogue vehicle id
inline constexpr Field<Int> e_typeid{"e_typeid", 11};  // catalogue vehicle type id
inline constexpr Field<Text> e_name{"e_name", 100};    // catalogue vehicle name
inline constexpr Tag V_ID{"V_ID", v_id};
inline constexpr FieldInfo fields[] = {v_id, e_id, e_typeid, e_name};
inline constexpr Tag tags[] = {V_ID};
inline constexpr TableDef table{"isc_reg", fields, tags, {}, home::distributor_free};
}  // namespace isc_reg

// The catalogue's detail items of a registered vehicle. Older tables lack e_typeid; their
// items belong to a vehicle by e_id alone.
namespace isc_par {
inline constexpr Field<Int> e_typeid{"e_typeid", 11};
inline constexpr Field<Int> e_id{"e_id", 11};
inline constexpr Field<Text> parametr{"parametr", 100};  // the item's key
inline constexpr Field<Text> hodnota{"hodnota", 254};    // its value
inline constexpr Tag E_ID{"E_ID", e_id};
inline constexpr FieldInfo fields[] = {e_typeid, e_id, parametr, hodnota};
inline constexpr Tag tags[] = {E_ID};
inline constexpr TableDef table{"isc_par", fields, tags, {}, home::distributor_free};
// The older layout, without the type id.
inline constexpr FieldInfo fields_without_type[] = {e_id, parametr, hodnota};
inline constexpr TableDef table_without_type{"isc_par", fields_without_type, tags, {}, home::distributor_free};
}  // namespace isc_par

// The brand's settings, one row per company.
namespace nast_400 {
inline constexpr Field<Int> f_id{"f_id", 11};
inline constexpr Field<Text> isc_user{"isc_user", 50};  // the installation's catalogue user
inline constexpr FieldInfo fields[] = {f_id, isc_user};
inline constexpr TableDef table{"nast_400", fields, {}, {}, home::distributor_free};
}  // namespace nast_400

// The known logins at the distributor, read only; the installation ships it, the module
// never writes it and never logs its values.
namespace incislogin {
inline constexpr Field<Text> ico{"ico", 12};        // registration number of the dealer firm
inline constexpr Field<Text> dealer{"dealer", 10};  // dealer number at the distributor
inline constexpr Field<Text> login{"login", 30};    // in the letter case the distributor uses
inline constexpr Field<Text> pwd{"pwd", 30};
inline constexpr FieldInfo fields[] = {ico, dealer, login, pwd};
inline constexpr TableDef table{"incislogin_cz", fields, {}, {}, home::system_service};
// The login refresh opens the country's list under one alias for every country.
inline constexpr std::string_view alias = "incislogin";
}  // namespace incislogin

// Fields of the vehicle register that only the catalogue form shows. A register that lacks
// one of them shows no row for it.
namespace vozid_ev_catalogue {
inline constexpr Field<Text> v_proved{"v_proved", 30};    // version
inline constexpr Field<Text> v_specif{"v_specif", 30};    // the vehicle's variant details
inline constexpr Field<Text> v_typ_kar{"v_typ_kar", 30};  // body type
inline constexpr Field<Text> v_pohon{"v_pohon", 20};      // drive
inline constexpr Field<Int> v_vykon{"v_vykon", 5};        // power in kW
inline constexpr Field<Int> v_modelr{"v_modelr", 4};      // model year
inline constexpr Field<Text> v_prevod{"v_prevod", 20};    // gearbox
}  // namespace vozid_ev_catalogue

// The rows of the catalogue form's grid.
namespace cisc_par {
inline constexpr Field<Text> parametr{"parametr", 100};
inline constexpr Field<Text> hodnota{"hodnota", 100};
inline constexpr FieldInfo fields[] = {parametr, hodnota};
inline constexpr TableDef table{"cISC_par", fields};
}  // namespace cisc_par

// The detail items of a catalogue reply, in reply order; the connector names the cursor.
namespace vehicle_detail {
inline constexpr Field<Text> key{"key"};
inline constexpr Field<Text> value{"value"};
inline constexpr FieldInfo fields[] = {key, value};
inline constexpr TableDef table{"VehicleDetailItem", fields};
}  // namespace vehicle_detail

}  // namespace dilna
