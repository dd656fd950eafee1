#pragma once
// The support log ("free\podpory" below the data root): one row per event of the brand support
// and the distributor services, appended and never changed.
#include "tables/field.h"

namespace dilna {

namespace podpory {
inline constexpr Field<Text> p_soubor{"p_soubor", 10};     // source code of the event
inline constexpr Field<Int> p_znacka{"p_znacka", 11};      // brand
inline constexpr Field<Text> p_stat{"p_stat", 3};          // the installation's home country
inline constexpr Field<Int> p_aplik{"p_aplik", 11};        // application id
inline constexpr Field<DateTime> p_datcas{"p_datcas"};     // when it was written
inline constexpr Field<Int> p_vysledek{"p_vysledek", 11};  // result number
inline constexpr Field<Text> p_popis{"p_popis"};           // description and error lines
inline constexpr Field<Int> p_uzi_id{"p_uzi_id", 11};      // user
inline constexpr Field<Text> p_uzi_jm{"p_uzi_jm", 40};
inline constexpr Field<Int> p_sta_id{"p_sta_id", 11};  // station
inline constexpr Field<Text> p_sta_jm{"p_sta_jm", 40};
inline constexpr Field<Text> p_jmenos{"p_jmenos", 100};  // file name
inline constexpr FieldInfo fields[] = {p_soubor, p_znacka, p_stat,   p_aplik,  p_datcas, p_vysledek,
                                       p_popis,  p_uzi_id, p_uzi_jm, p_sta_id, p_sta_jm, p_jmenos};
inline constexpr TableDef table{"podpory", fields};
}  // namespace podpory

}  // namespace dilna
