/*
 * Finds a cash document's rows and header among cursors and open tables, and writes the receipt id
 * back. The cursors in FiscalDocument are the fallback for the header but the first choice for the
 * rows.
 */
#include "accounting/fiscal/fiscal_document.h"

#include "base/text.h"
#include "schema/cash.h"
#include "tables/table.h"

namespace dilna {

std::vector<Row> document_rows(FiscalDocument& document) {
  const Int id = document.header[qfi_plat::id_doklad];
  std::vector<Row> rows;
  for (const Row& row : document.rows)
    if (row[qfi_polo::id_fak] == id) rows.push_back(row);
  // When the cursor has matching rows, the table's filter stays untouched.
  if (!rows.empty() || document.fi_polo == nullptr) return rows;
  for (const Row& row : document.fi_polo->find(fi_polo::ID_FAK, id)) rows.push_back(row);
  // The id is captured by value because the filter outlives this call.
  document.fi_polo->set_filter([id](const Row& row) { return row[fi_polo::id_fak] == id; });
  return rows;
}

Row tender_source(const FiscalDocument& document) {
  if (document.fi_plat != nullptr) {
    const Row current = document.fi_plat->current();
    // A table that stands on no row or on another document's row must not supply the tenders.
    if (!current.blank() && current[fi_plat::id_radek] == document.header[qfi_plat::id_radek]) return current;
  }
  return document.header;
}

bool store_receipt_id(FiscalDocument& document, const std::string& receipt_id) {
  if (document.fi_plat == nullptr) return false;
  Table& table = *document.fi_plat;
  bool text_field = false;
  int width = 0;
  for (const FieldInfo& field : table.fields())
    if (field.name == fi_plat::guid.name && field.kind == FieldKind::text) {
      text_field = true;
      width = field.width;
    }
  if (!text_field || table.current().blank()) return false;
  const std::string id = text::trim(receipt_id);
  // A field width of 0 means no known limit, so the id is then stored uncut.
  table.replace(fi_plat::guid.name, Value(width > 0 ? text::left(id, static_cast<std::size_t>(width)) : id));
  return true;
}

}  // namespace dilna
