#pragma once
// Host tables that the document rows of a job order read beside the order's own: stock cards,
// contract prices and the mechanics cursor.
#include "schema/homes.h"
#include "tables/field.h"

namespace dilna {

// Stock cards: the stock account of a part.
namespace sklad {
inline constexpr Field<Int> poloz_id{"poloz_id", 11};  // stock card id
inline constexpr Field<Text> sucet{"sucet", 3};        // synthetic part of the stock account
inline constexpr Field<Text> sanal{"sanal", 6};        // analytic part
inline constexpr Tag POLOZ_ID{"POLOZ_ID", poloz_id};
inline constexpr FieldInfo fields[] = {poloz_id, sucet, sanal};
inline constexpr Tag tags[] = {POLOZ_ID};
inline constexpr TableDef table{"sklad", fields, tags, {}, home::stock};
}  // namespace sklad

// Contract prices of orders: a header row (row 0) with the whole price and the priced lines.
namespace zak_smlc {
inline constexpr Field<Text> czak{"czak", 8};
inline constexpr Field<Int> zm_radek{"zm_radek", 11};       // row number; 0 the header row
inline constexpr Field<Decimal> zm_cena{"zm_cena", 12, 2};  // price without VAT
inline constexpr Field<Text> zm_kod{"zm_kod", 20};          // item code
inline constexpr Field<Text> zm_popis{"zm_popis", 50};      // text
inline constexpr Field<Int> zm_typdph{"zm_typdph", 11};     // VAT type, 0 read as 1
inline constexpr Field<Int> zm_kodoper{"zm_kodoper", 11};   // item kind of the line's rows
inline constexpr Field<Int> zm_id{"zm_id", 11};
inline constexpr Tag CZAK_RADEK{"CZAK_RADEK", czak, zm_radek};
inline constexpr Tag CZAK{"CZAK", czak};
inline constexpr FieldInfo fields[] = {czak, zm_radek, zm_cena, zm_kod, zm_popis, zm_typdph, zm_kodoper, zm_id};
inline constexpr Tag tags[] = {CZAK_RADEK, CZAK};
inline constexpr TableDef table{"zak_smlc", fields, tags, {}, home::job_orders};
}  // namespace zak_smlc

// The host's mechanics cursor.
namespace cmechanici {
inline constexpr Field<Int> os_cislo{"os_cislo", 11};          // personal number
inline constexpr Field<Text> str_cislo{"str_cislo", 7};        // cost centre
inline constexpr Field<Int> zak_os_cislo{"zak_os_cislo", 11};  // mechanic of contract-price rows
inline constexpr Tag OS_CISLO{"OS_CISLO", os_cislo};
inline constexpr FieldInfo fields[] = {os_cislo, str_cislo, zak_os_cislo};
inline constexpr Tag tags[] = {OS_CISLO};
inline constexpr TableDef table{"cMechanici", fields, tags};
}  // namespace cmechanici

}  // namespace dilna
