#pragma once
// Result codes of the item-line checks. The invoice, the internal document and the cash
// document refuse a line with the same code where the rule is the same; `radekchyby` holds the
// line's number, from 1. Hosts match these numbers, so a code keeps its number even where two
// rules share it.
#include "base/value.h"

namespace dilna {

namespace line_code {

inline constexpr Int no_lines = 50;                 // the first item line ends the lines
inline constexpr Int no_kind = 51;                  // a line without its row kind
inline constexpr Int unknown_kind = 52;             // a row kind other than T, P, Z and U
inline constexpr Int no_quantity = 53;              // an item or deposit line without its quantity
inline constexpr Int zero_quantity = 54;            // an item line of quantity 0 under strict checks
inline constexpr Int no_unit_price = 55;            // an item or deposit line without its unit price
inline constexpr Int no_vat_rate = 56;              // a line that carries money without its VAT rate
inline constexpr Int rate_not_listed = 57;          // a rate above 0 missing from code list 12
inline constexpr Int no_stated_vat = 57;            // under free VAT, a taxed line without its VAT amount
inline constexpr Int plant_not_listed = 58;         // a plant missing from code list 1
inline constexpr Int centre_not_listed = 59;        // a cost centre missing from code list 2
inline constexpr Int no_item_kind = 60;             // an item without its item kind (operation)
inline constexpr Int no_purchase_price = 62;        // a costed stock item without its purchase price
inline constexpr Int no_issue_slip = 63;            // a costed stock item without its issue slip
inline constexpr Int no_mechanic = 64;              // a labour item without its mechanic
inline constexpr Int zero_rate_not_listed = 65;     // a rate of 0 missing from code list 12
inline constexpr Int currency_amount_missing = 81;  // a foreign cost or deduction row without its currency amount
inline constexpr Int no_amount = 115;               // a cash line without its amount
inline constexpr Int no_costing_order = 201;        // a cash advance's line without its job order for costing

}  // namespace line_code

}  // namespace dilna
