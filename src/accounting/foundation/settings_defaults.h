#pragma once
// The one-row accounting settings `uc_nast`: the defaults of its empty settings, the mechanic
// breakdown switch read from it, the switch row `ob_dorov_tx`, and the four advance items of
// the item catalogue.
#include <string_view>

#include "accounting/foundation/document_state.h"
#include "tables/row.h"

namespace dilna {

struct Context;
class Table;

// `def_nast`: on the open tables `uc_nast` and `polozky`, makes sure the settings row exists,
// gives every empty setting its default (0 and empty text mean not set yet), sets
// `_rozpis_mech`, and for the cash and internal document makes sure the advance items exist
// with their accounts and the basic VAT rate. Commits nothing. Leaves `polozky` selected in the
// order of its item numbers.
void def_nast(Context& context, DocumentCommon& document);

// The settings row: the first row of the table; a blank one is appended only to an empty table.
Row settings_row(Table& uc_nast);

// Whether the settings ask for a breakdown by mechanic.
bool asks_mechanic_breakdown(const Row& settings);

// `rozpis_mech`: the breakdown switch from the stored settings, without defaults. Uses an open
// `uc_nast` (which then counts as the caller's) or opens it for the call; false when the table
// is empty or cannot be opened. Leaves the result in `_rozpis_mech`.
bool rozpis_mech(Context& context, DocumentCommon& document);

// Positions of the switch row `ob_dorov_tx`, counted from 1.
namespace settings_switch {
inline constexpr int workshop_cost_rows =
    4;  // "A": every kind's cost rows post their stock account; "N": the row's own account first
inline constexpr int new_car_cost_rows = 5;           // "A"
inline constexpr int used_car_cost_rows = 6;          // "A"
inline constexpr int posted_invoice_changes = 11;     // "A": a posted invoice may be corrected or reopened
inline constexpr int numbering_by_issue_date = 14;    // "N"
inline constexpr int material_pairing = 15;           // "A"
inline constexpr int car_sale_pairing = 16;           // "A"
inline constexpr int other_application_pairing = 17;  // "A"
inline constexpr int kind_17_pairing = 18;            // "A"
inline constexpr int full_deposit_own_vat = 20;       // "A"
inline constexpr int open_item_pairing = 22;          // "A"
inline constexpr int every_invoice_paid = 26;         // "A"
inline constexpr int cost_rows_without_price = 31;    // "A"
inline constexpr int deposit_row_text = 34;           // "1" to "4"
}  // namespace settings_switch

// Bits of the switch number `uc_ipar1`, counted from 0.
namespace settings_bit {
inline constexpr int document_centre = 0;      // priced rows and deposit deductions take the document's centre
inline constexpr int cost_row_centre = 1;      // cost rows take the document's centre
inline constexpr int currency_receivable = 2;  // a foreign document's receivable account is its currency's
inline constexpr int vehicle_pairing = 7;      // a vehicle's cost rows pair by its identification number
inline constexpr int customer_receivable = 8;  // receivable accounts per customer from code list 850
}  // namespace settings_bit

// Whether a bit of `uc_ipar1` is set.
bool setting_bit(const Row& settings, int bit);

// The character at a position of the switch row; empty past its end.
std::string setting_switch(const Row& settings, int position);
// Whether a switch is on: exactly the given letter at its position.
bool setting_switch_is(const Row& settings, int position, std::string_view letter);

}  // namespace dilna
