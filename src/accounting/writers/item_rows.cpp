// A priced item row: unit, quantity and rate from its line, the VAT code of its class, its
// accounts and centre, and its amounts by the VAT mode. Only a tax document keeps the VAT code.
#include "accounting/foundation/code_lists.h"
#include "accounting/foundation/settings_defaults.h"
#include "accounting/writers/row_write.h"
#include "base/text.h"
#include "schema/code_lists.h"
#include "schema/invoices.h"
#include "schema/ledger.h"

namespace dilna {
namespace {

void write_vat_code(RowWrite& r) {
  const auto [code, vat_account] = class_vat_code(r.write, or_zero(r.line.vat_rate), r.line.non_tax.value_or(false));
  r.set(fi_radky::dph_kod, code);
  r.set(fi_radky::ucet_dph, vat_account);
}

// A contract type of code list 230 replaces the revenue account.
void apply_contract_type(RowWrite& r) {
  if (!r.write.differs.contract_types) return;
  const Text account = text::trim(r.row[fi_radky::ucet_pol]);
  const Text contracted = contract_account(r.write, account, ci_polo::hod5, ci_polo::hod2);
  if (contracted != account) r.set(fi_radky::ucet_pol, contracted);
}

// A tax document is one whose tax flag begins with "D", or an advance invoice.
bool tax_document(InvoiceWrite& write) {
  const InvoiceInputs& in = write.in();
  return text::starts_with(text::trim(or_empty(in._dan_udaj)), "D") ||
         (write.differs.advance_invoices && in.typ_fak_I == "R");
}

// The settings may put the document's centre on every row: in the workshop, or everywhere
// where the document kind says so.
void apply_document_centre(RowWrite& r) {
  InvoiceWrite& write = r.write;
  const Text centre = text::trim(or_empty(write.in()._stredisko));
  const bool applies = write.differs.document_centre_everywhere || write.application() == application::workshop;
  if (setting_bit(write.settings(), settings_bit::document_centre) && !centre.empty() && applies)
    r.set(fi_radky::stredisko, centre);
}

}  // namespace

void write_item(RowWrite& r) {
  InvoiceWrite& write = r.write;
  const InvoiceInputs& in = write.in();
  r.set(fi_radky::tj, text::trim(or_empty(r.line.unit)));
  r.set(fi_radky::mnozstvi, or_zero(r.line.quantity));
  r.set(fi_radky::dph_proc, or_zero(r.line.vat_rate));
  write_vat_code(r);
  if (!r.line.warehouse) r.line.warehouse = 0;
  r.set(fi_radky::zavod, text::trim(or_empty(r.line.plant)));
  r.set(fi_radky::kalkul_vz, text::trim(or_empty(r.line.costing_order)));
  if (write.differs.stock_fields) r.set(fi_radky::sklad, *r.line.warehouse);
  assign_accounts(r);
  apply_contract_type(r);
  r.set(fi_radky::zakazka, text::trim(or_empty(r.line.job_order)));
  r.set(fi_radky::druh_rad, r.line.kind_code.value_or(0));
  if (write.differs.rows_application_in_internal_mode || !in._interni) r.set(fi_radky::id_apl, write.application());
  price_item(r);
  if (!tax_document(write)) {
    r.set(fi_radky::ucet_dph, Text{});
    r.set(fi_radky::dph_kod, Text{});
  }
  if (write.foreign) {
    r.set(fi_radky::cast_cm, or_zero(r.line.currency_amount));
    r.set(fi_radky::kurz, or_zero(r.line.exchange_rate));
  }
  apply_document_centre(r);
}

}  // namespace dilna
