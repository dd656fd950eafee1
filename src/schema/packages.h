#pragma once
// The packages of job orders and the host's list that names them. The widths are those the
// bill reads; neither table is required.
#include "schema/homes.h"
#include "tables/field.h"

namespace dilna {

// The host's list of packages (cp_sezn_rek): a name and a note per package code.
namespace cp_sezn_rek {
inline constexpr Field<Text> ps_kod{"ps_kod", 15};
inline constexpr Field<Text> ps_popis{"ps_popis", 60};  // name
inline constexpr Field<Text> ps_pozn{"ps_pozn", 100};   // note, which names the package when set
inline constexpr Tag PS_KOD{"PS_KOD", ps_kod};
inline constexpr FieldInfo fields[] = {ps_kod, ps_popis, ps_pozn};
inline constexpr Tag tags[] = {PS_KOD};
inline constexpr TableDef table{"cp_sezn_rek", fields, tags, {}, home::workshop_code_lists};
}  // namespace cp_sezn_rek

// The packages of orders (zak_pakety), by order number and package code.
namespace zak_pakety {
inline constexpr Field<Text> czak{"czak", 8};
inline constexpr Field<Text> ps_kod{"ps_kod", 15};
inline constexpr Field<Text> ps_popis{"ps_popis", 60};
inline constexpr Tag CZAKKOD{"CZAKKOD", czak, ps_kod};
inline constexpr FieldInfo fields[] = {czak, ps_kod, ps_popis};
inline constexpr Tag tags[] = {CZAKKOD};
inline constexpr TableDef table{"zak_pakety", fields, tags, {}, home::job_orders};
}  // namespace zak_pakety

}  // namespace dilna
