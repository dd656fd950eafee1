#pragma once
// The tables of the final bill: the popup list of the order form, the bill REKAPITU and its
// work tables, the row styles of the popup list, and the writers every section uses for them.
#include <array>
#include <optional>
#include <type_traits>

#include "base/text.h"
#include "job_order/state/bill_run.h"
#include "tables/row.h"
#include "tables/table.h"

namespace dilna {

class ActiveForm;
class DataSession;
class Table;

// One row style of the popup list (the host's laRadek): font, size, bold, colours, italic and
// the alternative colours that item lines may take.
struct RowStyle {
  Text font;
  Int size = 0;
  bool bold = false;
  Int back = 0, fore = 0;
  bool italic = false;
  Int alt_back = 0, alt_fore = 0, alt_fore2 = 0;
};

constexpr Int rgb(Int r, Int g, Int b) { return r + 256 * g + 65536 * b; }

// Row styles 1 to 11 (index 0 unused).
namespace row_style {
inline constexpr int heading = 1, captions = 2, rule_unused = 3, empty_unused = 4, odd_item = 5, even_item = 6,
                     error = 7, no_items = 8, subtotal = 9, open_slip = 10, rule = 11;
}  // namespace row_style

// Fills the style table (nastavpismo).
const std::array<RowStyle, 12>& nastavpismo();

// A section of the popup list: its letter and sort key.
struct PopupSection {
  const char* letter;
  const char* order;
};
namespace popup_section {
inline constexpr PopupSection text{"T", "1"}, labour{"P", "2"}, reserved{"R", "3"}, ordered{"O", "4"}, issued{"S", "5"},
    repair{"Z", "6"};
}  // namespace popup_section

// The foreground a line takes from its style.
enum class Foreground { normal, alternative, second_alternative };

// One line of the popup list.
struct PopupLine {
  Text prompt;
  int style = row_style::heading;
  Int id = 0;
  Int warehouse = -1;
  Text ident;
  Foreground foreground = Foreground::normal;
  std::optional<Int> fore_colour;  // set by the section itself
};

// Appends a line to the run's popup list, when it is open, and returns it; styles are copied at
// insertion.
std::optional<Row> add_popup_line(BillRun& run, const PopupSection& section, PopupLine line);
// The closing rule of a section: 93 em dashes.
Text popup_rule();

// The section codes of the bill (KOD). The bill's printout and the posting of document rows
// from the bill read them, so their values are fixed. Codes 2, 8 and 11 are not used.
namespace bill_section {
inline constexpr Int order_text = 1, labour = 3, reserved = 4, ordered = 5, issued = 6, repair_description = 7,
                     job_total = 9, deposits = 10, ordered_part_number = 12, packages = 13, marker = 14,
                     financial_items = 15, job_heading = 16, contract_price = 17;
}  // namespace bill_section

// The row kinds within a section (NADPIS); a kind means something only together with its
// section. In the package section an item's kind is the code of the section it comes from
// (labour, reserved, ordered or issued).
namespace bill_row {
inline constexpr Int line = 0,  // a data line
    heading = 1,                // the section's heading, its text in CTEXT
    captions = 2,               // column captions; in the package section a package's opening row
    rule = 3,                   // the rule before the subtotal
    subtotal = 4,               // the section's subtotal in CCENA
    warehouse_heading = 5,      // issued material: a warehouse's sub-heading
    discount_total = 6,         // the section's discount in CCENA
    units_total = 7,            // labour: the positions whose unit is "MJ"; packages: a package line
    units_discount = 8,         // labour: their discount; packages: the row after a package line
    text = 9,                   // a text line under the item above, or a spacer before a heading
    job_total = 10,             // the total of a job in the bill grouped by job
    marker = 14;                // the marker after the issued material
inline constexpr Int package_opening = captions, package_line = units_total, after_package_line = units_discount,
                     contract_closing = text;  // the closing row of the contract-price section
}  // namespace bill_row

// Appends a row with its section code and row kind to a bill table and returns it for filling.
Row add_bill_row(Table& table, Int kod, Int nadpis);

// Fills a field of a row just appended, which holds every field blank: a blank whole number,
// mark or text that the row already holds as that very kind is not written again. A table the
// host made that lacks the field, or holds it as another kind, gets the write and its refusal
// as for any other value. A decimal is always written, as its scale shows.
template <class T>
  requires(!std::is_same_v<T, Decimal>)
void set_unless_blank(Table& table, Row& row, const Field<T>& field, const std::type_identity_t<T>& value) {
  if (value != T{} || row.value(field.name) != Value(T{})) table.set(row, field, value);
}

// Creates whatever of the popup cursors, the bill and its work tables is not yet open
// (otevri_c_polozky_rekapitu).
void otevri_c_polozky_rekapitu(DataSession& session);
// Empties the tables of one run (osetri_tabulky_rekapitu); missing tables are skipped. Before the
// popup list is emptied, an active form whose numeric c_polozky_id is 0 learns the id of the line
// the list stands on, so that the next bill stands on it again.
void osetri_tabulky_rekapitu(DataSession& session, ActiveForm* active = nullptr);
// Removes every row of a table.
void empty_table(Table& table);

}  // namespace dilna
