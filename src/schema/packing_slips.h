#pragma once
// The result tables of the second distributor's packing-slip calls, which the host imports.
#include "tables/field.h"

namespace dilna {

namespace c_invlist {                                       // the packing slips of a period
inline constexpr Field<Text> no{"no", 20};                  // packing-slip id
inline constexpr Field<DateTime> postingdat{"postingdat"};  // created at
inline constexpr FieldInfo fields[] = {no, postingdat};
inline constexpr TableDef table{"c_InvList", fields};
}  // namespace c_invlist

namespace c_invlines {  // the lines of one packing slip
inline constexpr Field<Text> pckslipid{"pckslipid", 15};
inline constexpr Field<Int> linenum{"linenum", 11};  // a 32-bit whole number
inline constexpr Field<Text> salesorderid{"salesorderid", 20};
inline constexpr Field<Text> itemid{"itemid", 20};
inline constexpr Field<Text> itemmnftid{"itemmnftid", 20};
inline constexpr Field<Text> ean{"ean", 20};
inline constexpr Field<Text> itemname{"itemname", 50};
inline constexpr Field<Decimal> quantity{"quantity", 10, 3};
inline constexpr Field<Text> unitofmeasure{"unitofmeasure", 10};
inline constexpr Field<Decimal> amountexclvat{"amountexclvat", 19, 4};  // money
inline constexpr Field<Decimal> weight{"weight", 10, 3};
inline constexpr Field<Decimal> retailpriceexclvat{"retailpriceexclvat", 19, 4};  // money
inline constexpr Field<Decimal> vat{"vat", 6, 2};
inline constexpr Field<Text> currency{"currency", 3};
inline constexpr Field<Text> note{"note", 20};
inline constexpr FieldInfo fields[] = {
    pckslipid,     linenum, salesorderid,       itemid, itemmnftid, ean, itemname, quantity, unitofmeasure,
    amountexclvat, weight,  retailpriceexclvat, vat,    currency,   note};
inline constexpr TableDef table{"c_InvLines", fields};
}  // namespace c_invlines

}  // namespace dilna
