#pragma once
// The committed cash document as the fiscal drivers see it: the header and row cursors that
// the cash writer builds, and the tables it keeps positioned on the document.
#include <optional>
#include <string>
#include <vector>

#include "tables/row.h"

namespace dilna {

class Table;

struct FiscalDocument {
  Row header;             // the QFI_PLAT row
  std::vector<Row> rows;  // the QFI_POLO rows, of this or any document
  // The header table, positioned on the document's row; the receipt id is written into its
  // buffer and stored by the writer's closing save. Null when not open.
  Table* fi_plat = nullptr;
  // The row table, read when the row cursor holds none of the document's rows. May be null.
  Table* fi_polo = nullptr;
  // The code lists (ci_polo), for the cash desk's device key. May be null.
  const Table* ci_polo = nullptr;
};

// Reserved row numbers of cash-document rows.
namespace row_number {
inline constexpr long long system_rows = 900000;  // from here on rows are the system's own
inline constexpr long long total_rounding = 999997;
inline constexpr long long cost_row = 999998;
inline constexpr long long vat_rounding = 999999;
}  // namespace row_number

// Item kinds that the drivers tell apart.
namespace receipt_item_kind {
inline constexpr long long labour = 1;
inline constexpr long long deposit = 9;
}  // namespace receipt_item_kind

// The document's own rows: those of the cursor with its id, or else those of the row table
// (whose filter is then left on the document, as the host expects).
std::vector<Row> document_rows(FiscalDocument& document);

// The header row of fi_plat when it is the same document as the cursor's, else the cursor's.
Row tender_source(const FiscalDocument& document);

// Writes a receipt id into fi_plat.guid of the current row, trimmed and cut to the field, when
// the table has such a text field. Returns whether it did.
bool store_receipt_id(FiscalDocument& document, const std::string& receipt_id);

}  // namespace dilna
