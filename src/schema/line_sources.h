#pragma once
// Host tables that the document rows of a job order read beside the order's own: the stock
// cards and contract prices (in their own headers) and the mechanics cursor.
#include "schema/homes.h"
#include "schema/order_jobs.h"
#include "schema/stock_orders.h"
#include "tables/field.h"

namespace dilna {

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
