// The first stage of an invoice write: tables, input defaults, the correction lookup, the hand-off
// of a cancellation, the EET certificate test and every check of the header. Nothing of the
// document is written yet.
#include <utility>

#include "accounting/foundation/document_objects.h"
#include "accounting/foundation/header_checks.h"
#include "accounting/foundation/input_defaults.h"
#include "accounting/foundation/session_tables.h"
#include "accounting/foundation/settings_defaults.h"
#include "accounting/foundation/table_session.h"
#include "accounting/registration/eet_registration.h"
#include "accounting/writers/currency_checks.h"
#include "accounting/writers/invoice_write.h"
#include "base/text.h"
#include "host/context.h"
#include "host/user_interface.h"
#include "schema/code_lists.h"
#include "schema/invoices.h"
#include "schema/ledger.h"
#include "tables/data_session.h"

namespace dilna {

Table& InvoiceWrite::table(std::string_view alias) { return context.data->table(alias); }

Row InvoiceWrite::header() {
  if (differs.in_cursors) {  // a cursor has no index: its one header is found by its record number
    std::optional<Row> row = header_recno > 0 ? headers().get(header_recno) : std::nullopt;
    return row ? std::move(*row) : headers().blank();
  }
  // A new invoice's header is reached by its record number rather than looked up: its id is
  // fresh, so no other header has it. A deleted one is looked up, as the lookup hides it.
  if (header_recno != 0) {
    std::optional<Row> own = table(fi_hlav::table.name).get(header_recno);
    if (own && !own->deleted() && (*own)[fi_hlav::id_fak] == header_id) return std::move(*own);
  }
  std::optional<Row> row = table(fi_hlav::table.name).first(fi_hlav::XID_FAK, header_id);
  return row ? std::move(*row) : table(fi_hlav::table.name).blank();
}

std::string InvoiceWrite::text(std::string_view key) const { return context.goLn.PS(key); }

bool refuse(InvoiceWrite& write, Int code, std::string_view text, Int row) {
  return refuse_showing(write, code, text, text, row);
}

bool refuse_showing(InvoiceWrite& write, Int code, std::string_view text, std::string_view box_text, Int row) {
  if (write.internal == nullptr) return refuse_write(write.context, write.invoice, code, text, row);
  // The internal document tells a person of its refusals unless it runs silently.
  if (!write.invoice.common.tichy_chod)
    write.context.ui.message_box(
        {.text = std::string(box_text), .style = box_style::ok | box_style::stop_icon, .title = write.text("NUV2")});
  return refuse_write(write.context, *write.internal, code, text, row);
}

bool open_and_default(InvoiceWrite& write) {
  const Date working = write.context.goTC.dwkdate;
  write.lcdate = working.empty() ? write.context.clock.local_now().date() : working;
  write.ldatcis = write.lcdate;
  if (!start_write(write.context, write.invoice, write.args.kontrolaVazeb.value_or(0) == 1)) return false;
  write.ponechcislo = false;
  write.cost = {};
  write.result().kodchyby = result_code::ok;
  if (!pocat_kontrol(write.context, write.invoice) || write.result().refused())
    return konec_lokal(write.context, write.invoice, false);
  return true;
}

std::optional<Row> issued_invoice(InvoiceWrite& write, std::string_view number) {
  for (const Row& row : write.table(fi_hlav::table.name).find(fi_hlav::CIS_FAK, text::trim(number)))
    if (text::trim(row[fi_hlav::subsystem]) == ledger_subsystem::issued_invoices) return row;
  return std::nullopt;
}

namespace {

// Whether some invoice of "VYF" has a number that begins with `number`, as the lookup that
// decides whether a correction stays one compares.
bool invoice_beginning_with(InvoiceWrite& write, std::string_view number) {
  for (const Row& row :
       write.table(fi_hlav::table.name).find(fi_hlav::CIS_FAK, text::Match::prefix, text::trim(number)))
    if (text::trim(row[fi_hlav::subsystem]) == ledger_subsystem::issued_invoices) return true;
  return false;
}

// The correction lookup. Whether the call stays a correction follows the prefix lookup; the
// EET state and the payment state come from the invoice that will really be corrected, so that
// another invoice that merely begins with the number can neither block nor unlock it.
bool look_up_correction(InvoiceWrite& write) {
  const Text wanted = write.args.cis_opr_fa.value_or(Text{});
  if (!invoice_beginning_with(write, wanted)) {
    write.args.oprava = false;
    write.ponechcislo = true;
    return true;
  }
  const Text target = write.in()._cis_fak && !write.in()._cis_fak->empty() ? *write.in()._cis_fak : wanted;
  std::optional<Row> corrected = issued_invoice(write, target);
  if (!corrected) return true;  // the header stage refuses with code 2
  write.in()._uhrada = text::trim((*corrected)[fi_hlav::sparovano]);
  if ((*corrected)[fi_hlav::fiskal] > 0 && !write.args.storno)
    return refuse(write, writer_code::registered,
                  "Doklad č. " + text::trim(wanted) + " nelze opravit. Byl již odeslán na FÚ.");
  return true;
}

bool test_certificate(InvoiceWrite& write) {
  if (test_certifikatu(write.context, write.invoice, write.in()._cis_pokladny)) return true;
  return refuse(write, writer_code::eet_test_failed, "Nepodařil se test zápisu do evidence EET");
}

}  // namespace

bool check_call(InvoiceWrite& write) {
  WriteArguments& args = write.args;
  if (args.oprava && !args.cis_opr_fa) return refuse(write, writer_code::no_number, write.text("NUV1"));
  if (write.extra._eet_test && !test_certificate(write)) return false;
  if (args.oprava && !look_up_correction(write)) return false;
  if (write.in()._cis_fak && !write.in()._cis_fak->empty()) {
    write.ponechcislo = true;
    args.cis_opr_fa = write.in()._cis_fak;
  }
  if (args.storno) {
    if (!args.cis_opr_fa || text::trim(*args.cis_opr_fa).empty())
      return refuse(write, writer_code::no_number, write.text("NUV3"));
  }
  return true;
}

namespace {

// The currency and, under strict checks, the stated totals, by the rules the cash writer
// applies too; a foreign invoice keeps the rounding of its total only when it asks to (1).
bool check_currency_and_totals(InvoiceWrite& write) {
  InvoiceWriterInputs& x = write.extra;
  const DocumentCurrency currency{x._mena, x._kurz, x._jednotka, x._cast_kc_z};
  write.foreign = is_foreign_currency(currency, HomeCurrencyInputs::defaulted);
  if (write.foreign && x._druh_za_fa.value_or(0) != 1) x._druh_za_fa = 2;
  if (!write.invoice.common.kontrol) return true;
  std::optional<CurrencyRefusal> refusal;
  if (write.foreign) refusal = check_listed_currency(&write.table(csmeny_f::table.name), currency, write.context.goLn);
  if (!refusal) refusal = check_stated_total(write.in(), currency, write.foreign, write.context.goLn);
  if (refusal) return refuse(write, refusal->code, refusal->text);
  return true;
}

}  // namespace

bool check_header(InvoiceWrite& write) {
  write.numbering = write.context.goTC.DoklRady_Cislovac(*write.context.data);
  write.result().kodchyby = result_code::ok;
  if (!poc_kont_hlav(write.context, write.invoice, *write.numbering) || write.result().refused())
    return konec_lokal(write.context, write.invoice, false);
  write.vat_mode = calculator_mode(write.in()._druh_vyp_dph.value_or(0));
  if (!check_currency_and_totals(write)) return false;
  if (!write.extra._cast_kc_z) write.extra._cast_kc_z = Decimal{};  // no strict checks: a missing total is 0
  if (write.foreign && write.extra._druh_za_fa.value_or(0) != 1) write.in()._zaok = 0;
  InvoiceInputs& in = write.in();
  const bool non_tax = text::starts_with(text::trim(in._dan_udaj.value_or(Text{})), "N");
  const bool third_kind = text::starts_with(text::trim(in._dan_udaj.value_or(Text{})), "I");
  if (!in._dat_zd_pl && (non_tax || third_kind)) in._dat_zd_pl = Date{};
  if (!in._dat_splat) return refuse(write, writer_code::due_date_missing, write.text("NUV52"));
  if (in._dat_pr_od && *in._dat_splat < *in._dat_pr_od)
    return refuse(write, writer_code::due_date_early, write.text("NUV53"));
  if (!write.extra._uzi_id) return refuse(write, writer_code::user_missing, write.text("NUV54"));
  return true;
}

}  // namespace dilna
