#pragma once
// The customer ids that the invoice document XML hands to the support module, and the two
// cursors the support module makes of them: the customer list and the contacts.
#include "tables/field.h"

namespace dilna {

namespace sezaz1 {
inline constexpr Field<Int> id_organ{"id_organ", 11};  // customer id
inline constexpr FieldInfo fields[] = {id_organ};
inline constexpr TableDef table{"sezaz1", fields};
}  // namespace sezaz1

// One row per customer.
namespace curseznam {
inline constexpr Field<Int> z_id{"z_id", 11};
inline constexpr Field<Text> z_azef{"z_azef", 100};  // the customer's e-mail address
inline constexpr FieldInfo fields[] = {z_id, z_azef};
inline constexpr TableDef table{"curSeznam", fields};
}  // namespace curseznam

// One row per contact person, with the connection of each kind entered last.
namespace curkontakty {
inline constexpr Field<Int> z_id{"z_id", 11};
inline constexpr Field<Text> email{"email", 100};  // the contact's e-mail address
inline constexpr FieldInfo fields[] = {z_id, email};
inline constexpr TableDef table{"curKontakty", fields};
}  // namespace curkontakty

}  // namespace dilna
