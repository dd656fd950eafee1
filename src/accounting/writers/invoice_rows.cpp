// The item rows of an invoice or internal document: one stored row per item line, with the
// fields every row gets, then by its kind a priced row and its cost row, a deposit row or an
// applied deposit. Where the two documents differ, the table of differences says how.
#include "accounting/writers/row_write.h"
#include "base/text.h"
#include "schema/code_lists.h"
#include "schema/invoices.h"
#include "schema/ledger.h"
#include "tables/data_session.h"

namespace dilna {
namespace {

// Fields that every stored row gets; `document_kind` is the header's kind.
RowWrite common_row(InvoiceWrite& write, InvoiceLine& line, Int number, const Text& document_kind) {
  InvoiceInputs& in = write.in();
  Table& rows = write.rows();
  const bool vehicle = write.differs.rows_vehicle_and_stock_item;
  if (vehicle && line.object && line.object->pol_id_vozu.value_or(0) > 0 && line.object->pol_id_vozu != in._id_vozu)
    in._id_vozu = line.object->pol_id_vozu;
  RowWrite r{write, line, number, rows.append(), rows};
  r.set(fi_radky::dat_ucto, in._dat_ucto.value_or(Date{}));
  r.set(fi_radky::subsystem, Text(ledger_subsystem::issued_invoices));
  r.set(fi_radky::druh_fak, document_kind);
  r.set(fi_radky::cis_radku, number);
  r.set(fi_radky::druh_radku, Text(code_of(*line.kind->known())));
  r.set(fi_radky::pol_cislo,
        write.differs.item_code_fallback ? item_code(line) : text::trim(or_empty(line.posting_rule)));
  r.set(fi_radky::pol_text, text::trim(or_empty(line.name)));
  r.set(fi_radky::id_fak, write.header_id);
  r.set(fi_radky::cis_fak, text::padded(write.number, 20));
  if (!vehicle) return r;
  r.set(fi_radky::v_id, in._id_vozu.value_or(0));
  if (line.id_skl_pol) r.set(fi_radky::id_poloz_skl, *line.id_skl_pol);
  return r;
}

void write_advance_payment(RowWrite& r) {
  switch (r.write.differs.deposit_rows) {
    case DepositRows::through_register:
      return write_deposit_row(r);
    case DepositRows::internal_catalogue:
      return write_internal_deposit_row(r.write, r.line, r.row);
  }
}

// False when the write was refused.
bool write_deposit_application(RowWrite& r) {
  switch (r.write.differs.deposit_rows) {
    case DepositRows::through_register:
      return apply_deposit(r.write, r.line, r.row);
    case DepositRows::internal_catalogue:
      apply_internal_deposit(r.write, r.line, r.row);
      return true;
  }
  return true;
}

// An advance invoice's item is a deposit row as well.
void write_priced_item(RowWrite& r) {
  write_item(r);
  if (r.write.differs.advance_invoices && r.write.in().typ_fak_I == "R") write_deposit_row(r);
  write_cost_row(r);
}

}  // namespace

Text item_code(const InvoiceLine& line) {
  const Text code = text::trim(or_empty(line.posting_rule));
  return code.empty() ? text::trim(or_empty(line.kod_poloz)) : code;
}

bool write_rows(InvoiceWrite& write) {
  write.rule_books = AccountRuleBooks::read(write.table(ci_polo::table.name), write.settings());
  if (write.args.oprava) drop_stored_rows(write);
  // The header stage has given the header its kind, and no row changes it.
  const Text document_kind = write.header()[fi_hlav::druh_fak];
  Int number = 1;
  for (InvoiceLine& line : write.invoice._polozky) {
    if (line.ends_lines()) break;
    RowWrite r = common_row(write, line, number, document_kind);
    switch (*line.kind->known()) {
      case LineKind::item:
        write_priced_item(r);
        break;
      case LineKind::advance_payment:
        write_advance_payment(r);
        break;
      case LineKind::deposit_application:
        if (!write_deposit_application(r)) return false;
        break;
      case LineKind::text:
        break;
    }
    ++number;
  }
  return true;
}

}  // namespace dilna
