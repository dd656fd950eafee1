#pragma once
// The host's warehouses and stock suppliers.
#include "schema/homes.h"
#include "tables/field.h"

namespace dilna {

// Warehouses.
namespace sklady {
inline constexpr Field<Int> sklad_id{"sklad_id", 11};    // warehouse number
inline constexpr Field<Text> nazev{"nazev", 40};         // name
inline constexpr Field<Int> znacka_id{"znacka_id", 11};  // brand of the warehouse
inline constexpr Field<Text> jwsklm{"jwsklm", 20};       // the brand's dealer number of the warehouse
inline constexpr Field<Text> stred_id{"stred_id", 6};    // cost centre
inline constexpr Field<Int> sk_zauct{"sk_zauct", 1};     // posting switch
inline constexpr Tag SKLAD_ID{"SKLAD_ID", sklad_id};
inline constexpr Tag ZNACKA_ID{"ZNACKA_ID", znacka_id};
inline constexpr FieldInfo fields[] = {sklad_id, nazev, znacka_id, jwsklm, stred_id, sk_zauct};
inline constexpr Tag tags[] = {SKLAD_ID, ZNACKA_ID};
inline constexpr TableDef table{"sklady", fields, tags, {}, home::stock};
}  // namespace sklady

// Stock suppliers, with the installation's dealer number and login at a distributor.
namespace skdoda {
inline constexpr Field<Text> dodavatel{"dodavatel", 10};  // supplier code
inline constexpr Field<Text> nazev{"nazev", 40};          // name
inline constexpr Field<Int> znacka_id{"znacka_id", 11};   // brand; 400 the first parts distributor
inline constexpr Field<Text> jwsklm{"jwsklm", 10};        // dealer number at the distributor
inline constexpr Field<Text> wwwlogin{"wwwlogin", 30};    // login name at the distributor
inline constexpr Field<Text> wwwpasw{"wwwpasw", 30};      // password at the distributor
inline constexpr Field<Int> d_id{"d_id", 11};             // supplier id
inline constexpr Tag DODAVATEL{"DODAVATEL", dodavatel};
inline constexpr FieldInfo fields[] = {dodavatel, nazev, znacka_id, jwsklm, wwwlogin, wwwpasw, d_id};
inline constexpr Tag tags[] = {DODAVATEL};
inline constexpr TableDef table{"skdoda", fields, tags, {}, home::stock};
}  // namespace skdoda

// Brands that the stock tables name.
namespace brand {
inline constexpr Int first_distributor = 400;
}  // namespace brand

}  // namespace dilna
