#pragma once
// Summary rows of the summarised invoice and internal-document postings: like rows merged into
// one, with the texts of their groups replaced by the name of their item kind. One routine
// serves both documents, and the cash posting's group texts, with a table of their differences.
#include <optional>
#include <string>
#include <vector>

#include "accounting/posting/posted_document.h"
#include "accounting/posting/posting_books.h"

namespace dilna {

// The texts that a summarised journal gives the workshop's grouped rows, by item kind: labour
// "Výkon", material "Materiál", kind 3 the own subcontracting's text, and where the document
// names them kind 4 "Kooperace cizí", kind 5 "DJM", kinds 6 "Karosárna" and 7 "Lakovna".
struct WorkshopGroupTexts {
  Int last_material_kind = 98;                   // material kinds from 80 run to this
  const char* own_subcontracting = "Kooperace";  // kind 3
  bool outside_subcontracting = true;            // kind 4
  bool djm = true;                               // kind 5
  bool body_and_paint = false;                   // kinds 6 and 7
};
inline constexpr WorkshopGroupTexts cash_group_texts{.own_subcontracting = "Kooperace vlastní", .body_and_paint = true};
// The older cash copy names neither the body shop nor the paint shop.
inline constexpr WorkshopGroupTexts older_cash_group_texts{.own_subcontracting = "Kooperace vlastní"};

// The text of a workshop group of item kind `kind`; none for a kind the document does not name.
std::optional<std::string> workshop_group_text(Int kind, const WorkshopGroupTexts& texts);

// How a document merges its rows into summary rows and names them.
struct SummaryRules {
  // A row joins only a summary row whose key is made of the same fields; otherwise the first
  // summary row that matches it on the fields of the incoming row's own key.
  bool same_key_shape = true;
  bool receivables_apart = true;     // rows on accounts beginning with 31 or 32 never merge
  bool sums_currency = true;         // the currency amount is summed with the base and VAT
  bool clears_row_identity = false;  // a summary row has no id, number or gross
  WorkshopGroupTexts workshop_texts;
  bool vehicle_on_items = false;  // in the showroom item rows take the VIN as cost rows do
};
inline constexpr SummaryRules invoice_summary{};
inline constexpr SummaryRules internal_summary{
    .same_key_shape = false,
    .receivables_apart = false,
    .sums_currency = false,
    .clears_row_identity = true,
    .workshop_texts = {.last_material_kind = 99, .outside_subcontracting = false, .djm = false},
    .vehicle_on_items = true};

// The summary rows of `rows`: each row but text and deposit rows joins its group or opens one,
// summing base and VAT (and what the rules add); the deposit rows follow, one each. The rest of
// a summary row is its first row's.
std::vector<DocumentRow> summary_rows(const PostingSettings& settings, const std::vector<DocumentRow>& rows,
                                      const SummaryRules& rules);

void name_summary_rows(std::vector<DocumentRow>& summary, Int application, const DocumentHeader& h,
                       const SummaryRules& rules);

}  // namespace dilna
