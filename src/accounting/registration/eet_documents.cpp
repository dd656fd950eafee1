// Where each document kind's sale comes from: the cash receipt's stored rows, the invoice's
// stated breakdown, the reversal's stored header.
#include "accounting/foundation/vat_classes.h"
#include "accounting/registration/eet_registration.h"
#include "accounting/registration/eet_sale.h"
#include "base/text.h"
#include "host/context.h"
#include "schema/cash.h"
#include "schema/code_lists.h"
#include "schema/invoices.h"
#include "schema/ledger.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna {

namespace {

using Limit = RateLimit;

// A row's class, as the writer sums its rows: the second reduced rate where it counts, the
// reduced rate and rates up to 16 %, the rest of the positive rates basic.
const VatClassRule sale_rules[] = {
    {.vat_class = VatClass::zero, .band = {{Limit::at_most, Decimal()}}},
    {.vat_class = VatClass::second_reduced,
     .equal_to = {RateName::second_reduced},
     .needs_distinct_second_reduced = true},
    {.vat_class = VatClass::reduced,
     .equal_to = {RateName::reduced},
     .band = {{Limit::above, Decimal(0)}, {Limit::at_most, Decimal(16)}}},
    {.vat_class = VatClass::basic, .band = {{Limit::above, Decimal(0)}}},
};

// Adds one row to the pair of sums of its class. Amounts accumulate, so several rows of one class,
// and negative ones, net out in the same fields.
void add(EetBreakdown& b, VatClass vat_class, const Decimal& base, const Decimal& vat) {
  switch (vat_class) {
    case VatClass::basic:
      b.basic_base += base, b.basic_vat += vat;
      break;
    case VatClass::reduced:
      b.reduced_base += base, b.reduced_vat += vat;
      break;
    case VatClass::second_reduced:
      b.second_base += base, b.second_vat += vat;
      break;
    // The zero class lands here, as does a class without a case above. The exempt sum has no VAT
    // field beside it, so base and VAT go in together: a row of 100 with VAT 0 adds 100, and a row
    // that does carry VAT loses none of its amount.
    default:
      b.exempt += base + vat;
      break;
  }
}

// The special schemes' amounts pass through as the host states them, for either document.
void add_special_schemes(EetBreakdown& b, const SharedDocumentInputs& in) {
  b.used_goods_basic = in._dph_zak_baz.value_or(Decimal());
  b.used_goods_reduced = in._dph_sni_baz.value_or(Decimal());
  b.used_goods_second = in._dph_zvl_baz.value_or(Decimal());
  b.travel = in._dph_zak_cruch.value_or(Decimal());
}

void add_special_schemes(EetBreakdown& b, const InvoiceInputs& in) {
  // The cast picks the overload for the shared inputs. Without it the call would resolve to this
  // same function and recurse without end.
  add_special_schemes(b, static_cast<const SharedDocumentInputs&>(in));
  // These two amounts exist only in the invoice's inputs, so a cash sale leaves them as the
  // breakdown initialises them. A missing amount counts as zero.
  b.drawing_intended = Decimal(in._eet_cerp_urcen.value_or(0));
  b.drawing_settled = Decimal(in._eet_cerp_zuctov.value_or(0));
}

// The cash receipt's rows but the cost rows, which are no part of the sale, and the special
// schemes' amounts the host states.
EetBreakdown cash_breakdown(Context& context, CashState& cash, Int id) {
  // One set of rates, read once from the host, classifies all rows of the receipt, so rows with
  // the same rate fall into the same class.
  const VatRates rates = host_vat_rates(context.goTC, cash.in._skutprocdph);
  EetBreakdown b;
  // The document id alone does not single out the receipt's rows, because the table also holds
  // rows of other subsystems. A row therefore has to carry the cash subsystem as well, compared
  // after trimming.
  for (const Row& row : context.data->table(fi_polo::table.name).find(fi_polo::ID_FAK, id)) {
    if (text::trim(row[fi_polo::subsystem]) != ledger_subsystem::cash || row[fi_polo::cis_radku] == 999998) continue;
    // The row's own stored rate decides its class. A rate of 12 falls in the band above 0 and up
    // to 16 and counts as reduced, unless it equals a distinct second reduced rate. A rate of 21
    // that matches neither reduced rate is left for the basic class.
    add(b, classify(row[fi_polo::dph_proc], rates, sale_rules), row[fi_polo::cast_b_d], row[fi_polo::cast_dph]);
  }
  // These fields are assigned from the inputs, not summed from the rows, so they need no part in
  // the loop.
  add_special_schemes(b, cash.in);
  return b;
}

// Common end of the invoice and its reversal. The caller decides where breakdown and total come
// from; the id, number, date and kind are read from the given header, and that same header
// receives the link to the submission.
bool register_invoice(Context& context, InvoiceState& invoice, const Row& header, const EetBreakdown& breakdown,
                      const Decimal& total) {
  InvoiceInputs& in = invoice.in;
  // The settings are looked up in list 210 under the invoice kind, whereas a cash receipt uses
  // list 101 under its account. The member no_codes is the error code reported when the answer
  // lacks a security code, and each document kind passes its own.
  SaleToRegister sale{.in = in,
                      .result = invoice.common.result,
                      .headers = context.data->table(fi_hlav::table.name),
                      .header = header,
                      .fiskal = fi_hlav::fiskal,
                      .document_id = header[fi_hlav::id_fak],
                      .number = header[fi_hlav::cis_fak],
                      .sale_time = header[fi_hlav::uzi_dat],
                      .total = total,
                      .breakdown = breakdown,
                      .attempts = in._eet_opakovat,
                      .no_codes = eet_code::no_security_codes,
                      .source = {.code_lists = context.data->find(ci_polo::table.name),
                                 .list = 210,
                                 .code = text::trim(header[fi_hlav::druh_fak])}};
  return register_sale(context, sale);
}

}  // namespace

// Registers a cash receipt that is already stored: the header and rows are found by the new id in
// the result, so the id must be set and both must be in the tables before this call.
bool zapis_eet(Context& context, CashState& cash) {
  DocumentResult& result = cash.common.result;
  Table& headers = context.data->table(fi_plat::table.name);
  const std::optional<Row> header = headers.first(fi_plat::ID_DOKLAD, result.noveID);
  // Only a header of kind P is registered. An id without a header ends in the same refusal as an
  // expense, and nothing is sent.
  if (!header || text::trim((*header)[fi_plat::druh_platby]) != "P") {
    result.kodchyby = eet_code::expense;
    result.popischyby = "Výdajový doklad se do EET neeviduje.";
    return false;
  }
  // The total comes from the stored header, while the breakdown is summed again from the stored
  // rows. The header is also the row that gets the submission's id.
  SaleToRegister sale{.in = cash.in,
                      .result = result,
                      .headers = headers,
                      .header = *header,
                      .fiskal = fi_plat::fiskal,
                      .document_id = result.noveID,
                      .number = (*header)[fi_plat::cis_doklad],
                      .sale_time = (*header)[fi_plat::uzi_dat],
                      .total = (*header)[fi_plat::cast_cel],
                      .breakdown = cash_breakdown(context, cash, result.noveID),
                      .attempts = cash.in._eet_opakovat,
                      .no_codes = eet_code::password_file_missing,
                      .source = {.code_lists = context.data->find(ci_polo::table.name),
                                 .list = 101,
                                 .code = text::trim((*header)[fi_plat::ucet])}};
  return register_sale(context, sale);
}

// Registers an invoice from the amounts in its inputs, not from its stored rows. An amount the
// host leaves out counts as zero, in the breakdown and in the total alike.
bool zapis_eet(Context& context, InvoiceState& invoice) {
  const InvoiceInputs& in = invoice.in;
  EetBreakdown b{.exempt = in._dph_bez_z.value_or(Decimal()),
                 .basic_base = in._dph_zak_z.value_or(Decimal()),
                 .basic_vat = in._dph_zak_d.value_or(Decimal()),
                 .reduced_base = in._dph_sni_z.value_or(Decimal()),
                 .reduced_vat = in._dph_sni_d.value_or(Decimal()),
                 .second_base = in._dph_zvl_z.value_or(Decimal()),
                 .second_vat = in._dph_zvl_d.value_or(Decimal())};
  add_special_schemes(b, in);
  // The header is the current row of the invoice table, so the table must still stand on this
  // invoice when the call is made. Moving it beforehand would link the submission to another
  // document.
  return register_invoice(context, invoice, context.data->table(fi_hlav::table.name).current(), b,
                          in._cast_cel.value_or(Decimal()));
}

// Takes the reversal's header as an argument, so the position of the invoice table does not matter
// here.
bool zapis_eet_of_reversal(Context& context, InvoiceState& invoice, const Row& header) {
  // The VAT amounts are the ones stored in the header, with whatever sign they have there; nothing
  // is negated on the way. The special schemes and the total still come from the inputs.
  EetBreakdown b{.exempt = header[fi_hlav::dph_bez_z],
                 .basic_base = header[fi_hlav::dph_zak_z],
                 .basic_vat = header[fi_hlav::dph_zak_d],
                 .reduced_base = header[fi_hlav::dph_sni_z],
                 .reduced_vat = header[fi_hlav::dph_sni_d],
                 .second_base = header[fi_hlav::dph_zvl_z],
                 .second_vat = header[fi_hlav::dph_zvl_d]};
  add_special_schemes(b, invoice.in);
  // The total is what the reversal asks: its rows' gross total, applied deposits included, so
  // that it takes back what the reversed invoice registered as the amount to pay.
  return register_invoice(context, invoice, header, b, invoice.in._cast_cel.value_or(Decimal()));
}

}  // namespace dilna
