#pragma once
// Submissions of sales to the electronic registration of sales.
#include "schema/homes.h"
#include "tables/field.h"

namespace dilna {

namespace fi_plat_et {
inline constexpr Field<Int> id_radek{"id_radek", 11};     // assigned on append; linked from `fiskal`
inline constexpr Field<Int> id_doklad{"id_doklad", 11};   // the registered document
inline constexpr Field<Int> rezim{"rezim", 11};           // 1: simplified mode
inline constexpr Field<Int> id_provoz{"id_provoz", 11};   // premises number
inline constexpr Field<Text> id_pokl{"id_pokl", 20};      // cash device
inline constexpr Field<DateTime> dat_trzby{"dat_trzby"};  // time of the sale
inline constexpr Field<Text> fik{"fik", 60};              // fiscal identification code (39 characters), or a marked one
inline constexpr Field<Text> bkp{"bkp", 44};              // security code
inline constexpr Field<Text> pkp{"pkp"};                  // signature code
inline constexpr Field<Int> test{"test", 11};             // above 0: verification submission
inline constexpr FieldInfo fields[] = {id_radek, id_doklad, rezim, id_provoz, id_pokl, dat_trzby, fik, bkp, pkp, test};
inline constexpr Tag ID_RADEK{"ID_RADEK", id_radek};
inline constexpr Tag ID_DOKLAD{"ID_DOKLAD", id_doklad};  // the submissions of a document
inline constexpr Tag tags[] = {ID_RADEK, ID_DOKLAD};
inline constexpr TableDef table{"fi_plat_et", fields, tags, "id_radek", home::accounting};
}  // namespace fi_plat_et

}  // namespace dilna
