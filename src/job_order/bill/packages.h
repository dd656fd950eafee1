#pragma once
// The package section of the bill: each package the sections set aside as one priced line
// followed by its items; and the host's package lists that name the packages.
#include <vector>

#include "job_order/state/bill_run.h"
#include "job_order/state/job_order.h"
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

// The distinct package codes of the package items, in ascending order.
std::vector<Text> package_codes(const Table& packages);

// Appends the package section to the bill (rekapitu_pakety); nothing when no item was set aside.
void rekapitu_pakety(JobOrder& order, BillRun& run);

}  // namespace dilna
