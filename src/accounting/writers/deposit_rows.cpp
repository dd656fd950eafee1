// A deposit row: the advance a deposit or advance invoice asks for, on the deposit account, with
// the VAT code of its rate and the header's plant, centre and job order where it has none.
#include "accounting/writers/row_write.h"
#include "base/text.h"
#include "schema/invoices.h"

namespace dilna {
namespace {

void write_deposit_vat_code(RowWrite& r) {
  const Decimal rate = or_zero(r.line.vat_rate);
  const bool non_tax = r.line.non_tax.value_or(false);
  if (rate.is_zero() && non_tax) {
    r.set(fi_radky::dph_kod, Text{});
    r.set(fi_radky::ucet_dph, Text{});
    return;
  }
  const auto [code, account] = vat_code_and_account(r.write, rate, non_tax, RateBands::deposit_row);
  r.set(fi_radky::dph_kod, code);
  r.set(fi_radky::ucet_dph, account);
}

// What the row does not give comes from the header: the plant and centre, the job order.
void fill_from_header(RowWrite& r) {
  const Row header = r.write.header();
  if (text::trim(r.row[fi_radky::zavod]).empty()) r.set(fi_radky::zavod, text::trim(header[fi_hlav::zavod]));
  if (text::trim(r.row[fi_radky::stredisko]).empty())
    r.set(fi_radky::stredisko, text::trim(header[fi_hlav::stredisko]));
  if (text::trim(r.row[fi_radky::zakazka]).empty())
    r.set(fi_radky::zakazka, text::trim(or_empty(r.write.in()._zakazka)));
}

}  // namespace

void write_deposit_row(RowWrite& r) {
  InvoiceWrite& write = r.write;
  InvoiceInputs& in = write.in();
  InvoiceLine& line = r.line;
  if (in.typ_fak_I == "Z" || in.typ_fak_I == "R") r.set(fi_radky::druh_radku, Text(row_kind::item));
  if (!line.warehouse) line.warehouse = 0;
  r.set(fi_radky::tj, text::trim(or_empty(line.unit)));
  r.set(fi_radky::mnozstvi, or_zero(line.quantity));
  r.set(fi_radky::zavod, text::trim(or_empty(line.plant)));
  r.set(fi_radky::zakazka, text::trim(or_empty(line.job_order)));
  r.set(fi_radky::kalkul_vz, text::trim(or_empty(line.costing_order)));
  r.set(fi_radky::sklad, *line.warehouse);
  r.set(fi_radky::parov_sym, text::trim(or_empty(in._parov_sym)));
  r.set(fi_radky::id_apl, write.application());
  r.set(fi_radky::dph_proc, or_zero(line.vat_rate));
  price_deposit(r);
  write_deposit_vat_code(r);
  r.set(fi_radky::ucet_pol, text::trim(write.deposit_base_account));
  const Text name = text::trim(or_empty(line.name));
  r.set(fi_radky::pol_text, text::lower(text::left(name, 6)) == "záloha" ? name : "záloha " + name);
  if (write.foreign) {
    r.set(fi_radky::cast_cm, or_zero(line.currency_amount));
    r.set(fi_radky::kurz, or_zero(line.exchange_rate));
  }
  fill_from_header(r);
  deposit_row_rules(r);
}

}  // namespace dilna
