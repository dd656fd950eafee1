#pragma once
// Price settings, hourly-rate types and substitute parts, read by the general procedures.
#include "tables/field.h"

namespace dilna {

// Substitute parts ("sklady\snahrady"): a part and the part that replaces it.
namespace snahrady {
inline constexpr Field<Text> sjkpov{"sjkpov", 25};    // part number
inline constexpr Field<Text> n_jkpon{"n_jkpon", 25};  // its substitute
inline constexpr Field<Int> n_kodn{"n_kodn", 11};     // kind of substitution; 1 and 10 count
inline constexpr Tag SJKPOV{"SJKPOV", sjkpov};
inline constexpr Tag N_JKPON{"N_JKPON", n_jkpon};
inline constexpr FieldInfo fields[] = {sjkpov, n_jkpon, n_kodn};
inline constexpr Tag tags[] = {SJKPOV, N_JKPON};
inline constexpr TableDef table{"snahrady", fields, tags};
}  // namespace snahrady

// Hourly-rate types: per rate-type code, the variants it serves and its two rates.
namespace typsazby {
inline constexpr Field<Int> profese{"profese", 2};   // rate-type code
inline constexpr Field<Text> yy_rcc{"yy_rcc", 100};  // variant codes, two characters each
inline constexpr Field<Decimal> yy_psc{"yy_psc", 12, 2};
inline constexpr Field<Decimal> yy_pmc{"yy_pmc", 12, 2};
inline constexpr Tag PROFESE{"PROFESE", profese};
inline constexpr FieldInfo fields[] = {profese, yy_rcc, yy_psc, yy_pmc};
inline constexpr Tag tags[] = {PROFESE};
inline constexpr TableDef table{"typsazby", fields, tags};
}  // namespace typsazby

// Price rounding of the settings row `nastav`.
namespace nastav {
inline constexpr Field<Int> y_ncdz{"y_ncdz", 2};  // direction: 3 away from zero, 4 towards zero
inline constexpr Field<Int> y_ncds{"y_ncds", 2};  // decimals
inline constexpr FieldInfo fields[] = {y_ncdz, y_ncds};
inline constexpr TableDef table{"nastav", fields};
}  // namespace nastav

}  // namespace dilna
