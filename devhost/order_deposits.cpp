/*
 * Stores a deposit in two writes: an invoice object is filled and stored, then a cash receipt is
 * filled with the id that the first write gave back and stored in turn. Both take their total from
 * the same deposit through one VAT function, so the receipt pays exactly what the invoice asks. A
 * refusal at either write is thrown as an error, and one at the second comes after the invoice
 * write has already returned.
 */
#include "devhost/order_deposits.h"

#include <fmt/format.h>

#include "accounting/documents/pohledavka.h"
#include "accounting/documents/pokladna.h"
#include "accounting/posting/posting_books.h"
#include "base/error.h"
#include "devhost/host_objects.h"
#include "devhost/sample_company.h"
#include "host/context.h"

namespace dilna::devhost {
namespace {

// The rate is in percent: a base of 1000 at 21 gives 210. The receipt must reach the same total as
// the invoice, so both call this instead of computing the tax themselves.
Decimal vat_of(const PaidDeposit& deposit) { return (deposit.base * deposit.vat_rate / 100).money(); }

// Serves both writers, as it needs only a `result()` with a code and a text. `what` opens the
// Czech sentence as its object, so callers pass it in the accusative.
template <class Document>
void refuse_unless(bool stored, const Document& document, std::string_view what) {
  if (stored) return;
  const DocumentResult& result = document.result();
  throw Error(static_cast<int>(result.kodchyby),
              fmt::format("{} se nepodařilo zapsat (kód {}): {}", what, result.kodchyby, result.popischyby));
}

// The deposit invoice: a tax document with one deposit row at the order's rate. Its row carries
// the order in its job-order and costing columns, by which the order's deposit query finds it.
void fill_deposit_invoice(pohledavka& invoice, const PaidDeposit& deposit) {
  InvoiceInputs& in = invoice.state.in;
  const Decimal vat = vat_of(deposit);
  in._typ_fak = "Z";
  in._dan_udaj = "D";
  in._dat_pr_od = in._dat_zd_pl = deposit.paid_on;
  in._dat_splat = deposit.paid_on;
  in._cislo_fak = sample_series::invoices;
  in._id_aplikace = application::workshop;
  in._id_operace = 0;
  in._id_organ = deposit.customer;
  in._zp_platby = "H";
  in._zakazka = deposit.czak;
  in._druh_vyp_dph = 0;
  // Base and tax go in apart and the total is their sum: 1000 + 210 = 1210. The row below carries
  // the base alone as its unit price.
  in._dph_zak_z = deposit.base;
  in._dph_zak_d = vat;
  in._cast_cel = deposit.base + vat;
  invoice.writer._uzi_id = 1;
  invoice.state._polozky = {{.kind = LineKind::advance_payment,
                             .name = "Záloha na zakázku " + deposit.czak,
                             .quantity = Decimal(1),
                             .unit_price = deposit.base,
                             .vat_rate = deposit.vat_rate,
                             .plant = Text("1"),
                             .job_order = deposit.czak,
                             .costing_order = deposit.czak}};
}

// The receipt that pays the deposit invoice's whole total at the desk.
void fill_payment(pokladna& cash, const PaidDeposit& deposit, Int invoice_id) {
  CashInputs& in = cash.state.in;
  in._datum = deposit.paid_on;
  in._id_aplikace = application::workshop;
  in._id_operace = 0;
  in._pokladna_cis = sample_desk;
  in._id_cisrady = sample_series::cash;
  in._druh_platby = "P";
  in._dan_udaj = "N";
  in._id_organ = deposit.customer;
  in._cast_cel = deposit.base + vat_of(deposit);
  in._id_uhraditfa = invoice_id;
}

}  // namespace

StoredDeposit store_paid_deposit(Context& context, const PaidDeposit& deposit) {
  StoredDeposit stored;
  std::unique_ptr<pohledavka> invoice = create_object<pohledavka>(context, "pohledavka");
  fill_deposit_invoice(*invoice, deposit);
  refuse_unless(invoice->zapispohledavku(), *invoice, "Zálohovou fakturu");
  stored.invoice_id = invoice->result().noveID;
  // Id and number are read only after the check above has let the write through.
  stored.invoice_number = *invoice->result().number_text();
  std::unique_ptr<pokladna> cash = create_object<pokladna>(context, "pokladna");
  // The receipt can't be filled earlier, because it refers to the invoice by the id assigned on
  // storing.
  fill_payment(*cash, deposit, stored.invoice_id);
  refuse_unless(cash->zapisdoklad(), *cash, "Úhradu zálohové faktury");
  stored.receipt_number = *cash->result().number_text();
  return stored;
}

}  // namespace dilna::devhost
