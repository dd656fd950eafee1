// The end of a write: posting, the final number with its retries, the temporary number replaced
// in every record that carries it, one commit, the confirmed numbers, the exports and the end.
#include <fmt/format.h>

#include "accounting/exports/isdoc/isdoc_export.h"
#include "accounting/exports/xml/invoice_xml.h"
#include "accounting/foundation/change_log.h"
#include "accounting/foundation/class_names.h"
#include "accounting/foundation/settings_defaults.h"
#include "accounting/foundation/table_session.h"
#include "accounting/posting/transaction_end.h"
#include "accounting/registration/eet_registration.h"
#include "accounting/writers/invoice_write.h"
#include "accounting/writers/numbering_calls.h"
#include "accounting/writers/posting_view.h"
#include "accounting/writers/renumbering.h"
#include "base/text.h"
#include "host/context.h"
#include "schema/eet.h"
#include "schema/invoices.h"
#include "schema/ledger.h"
#include "schema/open_items.h"
#include "tables/connections.h"
#include "tables/data_session.h"

namespace dilna {
namespace {

void fail_numbering(InvoiceWrite& write, Int code, const Text& text) {
  write.ok = false;
  write.result().refuse(code, text);
}

// The final number: up to three rounds, each refused when the number belongs to an invoice
// already, which then stays used up.
void take_final_number(InvoiceWrite& write) {
  if (write.args.oprava) {  // a correction keeps the stored invoice's number
    write.final_number = write.number;
    return;
  }
  if (write.ponechcislo) {
    write.final_number = text::trim(write.args.cis_opr_fa.value_or(Text{}));
    return;
  }
  InvoiceInputs& in = write.in();
  const Row& settings = write.settings();
  const Date tax = in._dat_zd_pl.value_or(Date{}), issue = in._dat_pr_od.value_or(Date{});
  if (!setting_switch_is(settings, settings_switch::numbering_by_issue_date, "N") && !tax.empty())
    write.ldatcis = tax;
  else if (!issue.empty())
    write.ldatcis = issue;
  Int code = 0;
  Text text;
  for (int round = 0; round < 3; ++round) {
    const NumberResult answer = request_number(write, in._cislo_fak.value_or(0));
    if (!usable_number(answer)) {
      code = writer_code::numbering_failed;
      text = fmt::format("{}; {}", answer.cHlaseni, answer.iVysledek);
      continue;
    }
    const Text number = text::trim(answer.cCisloDokladu);
    write.obtained_number = number;
    if (issued_invoice(write, number)) {
      // The number is used up, not handed out again; a service that raises here is logged, and
      // the next round asks for another number all the same.
      numbers_confirmed(write.context, class_name(write.invoice.common.kind), *write.numbering);
      code = writer_code::duplicate_number;
      text = "Číslo faktury " + number + " již existuje! ";
      continue;
    }
    write.final_number = number;
    write.took_number = true;
    if (code != 0) {  // the write goes on, telling what the rounds before met
      write.result().kodchyby = code;
      write.result().popischyby = text;
    }
    break;
  }
  if (!write.took_number) return fail_numbering(write, code, text);
  // A number is no use to a header that has no id.
  if (write.header_id < 1) return fail_numbering(write, writer_code::numbering_failed, write.result().popischyby);
  if (in._id_rad_vydej.value_or(0) > 0) {
    const NumberResult slip = single_number_or_refusal(write.context, class_name(write.invoice.common.kind),
                                                       *write.numbering, *in._id_rad_vydej, write.ldatcis);
    if (!usable_number(slip))
      return fail_numbering(write, writer_code::numbering_failed, fmt::format("{}; {}", slip.cHlaseni, slip.iVysledek));
    in._cislo_vydej = text::trim(slip.cCisloDokladu);
  }
}

// A credit note under `_kalk_rus` releases the job orders of its own rows too: the last one
// cleared is kept in `_kalkul_vz_old`.
void release_job_orders(InvoiceWrite& write) {
  InvoiceInputs& in = write.in();
  if (!write.extra._kalk_rus || in._id_old_fak.value_or(0) <= 0) return;
  Table& rows = write.table(fi_radky::table.name);
  for (Row row : rows.find(fi_radky::ID_FAK, write.header_id).all()) {
    const Text order = text::trim(row[fi_radky::kalkul_vz]);
    if (order.empty()) continue;
    in._kalkul_vz_old = order;
    rows.set(row, fi_radky::kalkul_vz, Text{});
  }
}

// The temporary number replaced by the final one in every record of the write. False when a
// record that must exist does not.
bool renumber(InvoiceWrite& write) {
  InvoiceInputs& in = write.in();
  in._cis_fak = write.final_number;
  const Row& settings = write.settings();
  const bool symbol_given = settings[uc_nast::vy_var_sym] == 2 && !text::trim(in._varib_sym.value_or(Text{})).empty();
  const RenumberedDocument document{
      .id = write.header_id,
      .temporary = write.number,
      .final_number = write.final_number,
      .symbol = symbol_given ? text::trim(*in._varib_sym) : write.final_number,
      .issue_slip = text::trim(in._cislo_vydej.value_or(Text{})),
      .deposit_document = in.typ_fak_I == "Z",
      .posted = settings[uc_nast::ob_kon_exp] == 1 && settings[uc_nast::ob_zauctovani] == 1};
  if (!renumber_document(*write.context.data, invoice_renumbering, document).ok()) return false;
  release_job_orders(write);
  write.number = write.final_number;
  return true;
}

// The protocol line after numbering: the call's kind, the number obtained and the result.
void write_numbering_protocol(InvoiceWrite& write) {
  const DocumentResult& result = write.result();
  const Text* obtained = write.obtained_number.empty() ? nullptr : &write.obtained_number;
  append_protocol_line(write.context, write.invoice, "zp3",
                       protocol_flag(write.args.oprava) + protocol_number(obtained) + protocol_flag(false) +
                           protocol_flag(write.args.dobropis) + text::padded_left(std::to_string(result.noveID), 8) +
                           protocol_number(result.number_text()));
}

// The sale is registered under the final number, with the header current. A refusal before
// sending stores nothing; an unconfirmed submission is stored with the invoice.
void register_with_eet(InvoiceWrite& write) {
  if (!write.extra._eet_gener || !write.ok) return;
  const Row header = write.header();
  if (!header.blank()) write.table(fi_hlav::table.name).go(header.recno());
  if (zapis_eet(write.context, write.invoice) || write.result().kodchyby > 309) return;
  write.ok = false;
  DocumentResult& result = write.result();
  result.noveID = result.radekchyby = -1;
  result.noveCislo = Int{-1};
}

}  // namespace

std::string protocol_flag(bool value) { return value ? "True " : "False"; }

std::string protocol_number(const Text* number) { return number ? text::padded(*number, 15) : std::string(15, ' '); }

void post(InvoiceWrite& write) {
  if (write.header()[fi_hlav::typ_fak] == "R") return;
  PostingView view(write);
  LedgerTables ledger = view.ledger();
  PostingOutcome out = post_invoice(write.context, view.books(), ledger, view.document(),
                                    {.silent = write.invoice.common.tichy_chod,
                                     .id_vozu = write.in()._id_vozu.value_or(0),
                                     .dod_faktura = write.in()._dod_faktura.value_or(Text{})});
  // A refused posting leaves the invoice unposted; it is still numbered and stored.
  if (out.refusal) {
    write.result().kodchyby = out.refusal->code;
    write.result().popischyby = out.refusal->text;
  }
}

NumberResult request_number(InvoiceWrite& write, Int series) {
  return number_or_refusal(write.context, class_name(write.invoice.common.kind), *write.numbering, series,
                           write.ldatcis);
}

// A failure after the invoice was prepared: nothing of it is stored.
void fail_storing(InvoiceWrite& write) {
  write.ok = false;
  write.result().refuse(writer_code::not_stored, "Fakturu se nepodařilo uložit.");
}

bool commit_tables(InvoiceWrite& write) {
  // The tables an invoice write changes, in the order they are committed and reverted.
  return commit_in_order(*write.context.data, invoice_write_tables);
}

// The exports switched on for the invoice, inside the transaction. Their outcome never changes
// the outcome of the write.
void run_exports(InvoiceWrite& write, StoredDocumentExports& run) {
  InvoiceState& invoice = write.invoice;
  InvoiceInputs& in = write.in();
  ExportInputs& exports = write.extra.exports;
  Context& context = write.context;
  const Row header = write.header();
  Table& headers = write.table(fi_hlav::table.name);
  if (!header.blank()) headers.go(header.recno());  // the exports read the invoice's header as current
  if (in._xml_gener) run.run([&] { export_xml(context, invoice, exports, header); });
  if (in._xml_gener_history) run.run([&] { export_xml_history(context, invoice, exports); });
  // The invoice types of the settings choose among new invoices; a cancellation or credit
  // note is exported whatever its type.
  const Text type = text::trim(header[fi_hlav::typ_fak]);
  const Text wanted = text::trim(in._xml_typ2);
  const bool any_type = write.args.storno || wanted.empty();
  if (in._xml_gener2 && (any_type || (!type.empty() && text::at(wanted, type))))
    run.run([&] { export_xml2(context, invoice, exports, header); });
  if (exports._isdoc_gener)
    run.run([&] { export_isdoc(context, invoice, exports, write.header_id, in._id_provozovny); });
}

// The end of the call: the writer's own transaction ends (committed on success), a caller's or
// one left open for the caller stays open.
bool end_write(InvoiceWrite& write, bool own) {
  if (write.invoice.in._end_my_trans) return write.ok;
  if (own && !end_own_write_transaction(write.context, write.invoice.common, write.ok, invoice_write_tables))
    fail_storing(write);
  return konec_lokal(write.context, write.invoice, write.ok);
}

bool post_number_and_commit(InvoiceWrite& write) {
  post(write);
  take_final_number(write);
  if (write.ok && write.took_number && !renumber(write)) fail_storing(write);
  if (write.ok) write.result().noveCislo = write.final_number;
  write_numbering_protocol(write);
  register_with_eet(write);

  Connections& connections = write.context.data->connections();
  const bool own = connections.level() == 0;
  if (own) connections.begin();
  if (write.ok && !commit_tables(write)) fail_storing(write);
  if (write.ok && write.took_number &&
      !numbers_confirmed(write.context, class_name(write.invoice.common.kind), *write.numbering))
    fail_storing(write);
  StoredDocumentExports exports(write.context, write.result(), class_name(DocumentKind::invoice));
  if (write.ok) run_exports(write, exports);
  if (write.args.oprava) log_invoice_state(write, change_action::after_correction);
  const bool stored = end_write(write, own);
  // The invoice is stored and the call ended before an export's error reaches the host.
  exports.report();
  return stored;
}

}  // namespace dilna
