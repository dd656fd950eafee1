#pragma once
// Helpers the bill's sections share: VAT classes, number texts, host texts, the slots of
// shared rows and the operations classifier.
#include <initializer_list>
#include <optional>
#include <vector>

#include "base/decimal.h"
#include "base/text.h"
#include "job_order/state/bill_run.h"
#include "job_order/state/job_order.h"
#include "schema/job_orders.h"
#include "schema/stock.h"
#include "tables/field.h"

namespace dilna {

class Row;
class Table;

// A column caption of a section's heading: the bill's field and the host text's key.
struct ColumnCaption {
  const Field<Text>* field;
  std::string_view key;
};
// A section's heading on the bill: its title row (style 1) with the text of `title_key`, then
// its row of column captions (style 2).
void write_section_heading(const Context& context, Table& bill, Int kod, std::string_view title_key,
                           std::initializer_list<ColumnCaption> captions);

// The class an item line of a VAT type is summed in (vat_class_rule::item_line).
inline VatClass bill_vat_class(const JobOrderState& state, Int vat_type) {
  return vat_class_of(state, vat_type, vat_class_rule::item_line);
}

// Money as the bill sums it: a currency value of 4 decimals, then 2 decimals, both half away from zero.
inline Decimal money(const Decimal& x) {
  return x.rounded(4, Rounding::half_away_from_zero).rounded(2, Rounding::half_away_from_zero);
}

// A number right-aligned in `width` characters with `decimals` places.
Text number_text(const Decimal& value, std::size_t width, int decimals);
// The number of decimals a value has (no trailing zeros).
int decimals_of(const Decimal& value);
// A share as a whole percentage without padding: 0.5 -> "50".
Text percent_text(const Decimal& share);
// The mechanic mark of a popup line: "~" above 99999, else the lead character, then the last
// five digits of the number.
Text mechanic_mark(Int mechanic, const char* lead, bool padded);

// A host language text.
Text host_text(const Context& context, std::string_view key);
// The popup's note of the number a substituted part was ordered under: "(", the host's word, a
// blank, and the number with its ")" padded to `width` on its own, so that the word does not cut
// the number short.
Text ordered_part_note(const Context& context, const Text& ordered, std::size_t width);
// The host's platform number is above 0.
bool platform_set(const Context& context);

// The general settings the bill reads.
BillSettings read_bill_settings(const Context& context);

// The classifier's description of an operation group, trimmed; empty when there is none.
Text group_text(const Context& context, Int group);
// The classifier's operation number of a group for labour (true) or material (false);
// nothing when the group has none.
std::optional<int> group_operation(const Context& context, Int group, bool labour);

// A section's VAT per class: outside the Slovak variant each class's VAT is its base after
// discount times the class's rate, replacing the sum of the lines' own VAT; then the sum of the
// classes.
void finish_section_vat(const Context& context, const JobOrderState& state, TotalsFamily& family);

// A package item goes to the package section: a package code other than the fixed-price mark
// "PEVNA_CENA", while the package section is on.
bool is_package_item(const BillRun& run, const Text& package);

// ---- Slots of shared rows: the own values (slot 0) or those of a derived order's slot 1 to 6.

using LabourSlotFields = aopozice::SlotFields;
const LabourSlotFields& labour_slot(int slot);

using MovementSlotFields = skarty::SlotFields;
const MovementSlotFields& movement_slot(int slot);

// The share of a row for a slot: 0 for no slot.
Decimal labour_share_of_slot(const Row& row, int slot);
Decimal movement_share_of_slot(const Row& row, int slot);

// A derived order bills its parent's rows shared with its slot beside its own; an order of type
// 7 bills only its own.
bool reads_parent_rows(const JobOrderState& state, const BillRun& run);
// The rows a section bills, looked up by the order number's tag: the order's own, then, where
// the order reads them, its parent's whose share for the order's slot is above 0.
std::vector<Row> billed_rows(const JobOrderState& state, const BillRun& run, const Table& source, const Tag& by_order,
                             Decimal (*share_of_slot)(const Row&, int));

// The entries of a popup share text for the other orders that share a row: "CZAK: 50%  ".
Text share_entries(const Row& row, bool parent_row, const BillRun& run, bool labour);
// The popup share text: the host text, the share and the orders that share the row.
Text popup_share_text(const Context& context, const Row& row, bool parent_row, const BillRun& run, const Decimal& share,
                      bool labour);

}  // namespace dilna
