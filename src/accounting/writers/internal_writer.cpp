// `zapispohledavku` of the internal document: the invoice writer's stages over the same inputs,
// with the internal document's differences (see `internal_differences`). Its header and rows
// live in the cursors `cfi_hlav` and `cfi_radky`; what is stored is its posting under "SKL".
//
// Its own stages are the first and the last: its header checks differ in order, codes and
// defaults from the invoice's validation, and its end posts, commits the ledger alone and
// confirms the number it took with its header.
#include <fmt/format.h>

#include "accounting/exports/xml/invoice_xml.h"
#include "accounting/foundation/class_names.h"
#include "accounting/foundation/closed_months.h"
#include "accounting/foundation/code_lists.h"
#include "accounting/foundation/document_objects.h"
#include "accounting/foundation/environment.h"
#include "accounting/foundation/header_checks.h"
#include "accounting/foundation/input_defaults.h"
#include "accounting/foundation/session_tables.h"
#include "accounting/foundation/settings_defaults.h"
#include "accounting/foundation/table_session.h"
#include "accounting/posting/posting.h"
#include "accounting/posting/transaction_end.h"
#include "accounting/writers/invoice_write.h"
#include "accounting/writers/missing_values.h"
#include "accounting/writers/numbering_calls.h"
#include "accounting/writers/posting_view.h"
#include "base/text.h"
#include "host/context.h"
#include "schema/code_lists.h"
#include "schema/invoices.h"
#include "schema/ledger.h"
#include "tables/connections.h"
#include "tables/data_session.h"

namespace dilna {
namespace {

template <class T>
void default_to(std::optional<T>& value, T fallback) {
  if (!value) value = std::move(fallback);
}

// The inputs that the internal document defaults before any check, and those it reads but never
// defaults, which get what the invoice's defaults give them.
void default_inputs(InternalState& doc) {
  InvoiceInputs& in = doc.in;
  for (std::optional<Text>* t : {&in._evc_fak, &in._skupina, &in._skup_zak, &in._fak_text1, &in._typ_kont, &in._org})
    default_to(*t, Text{});
  default_to(in._stredisko, Text(" "));
  default_to(in._id_organk, Int{0});
  default_to(in._id_ws_partnera, Int{0});
  default_to(in._zaok_zalohy, Int{0});
  doc.xobecnykalkul.clear();
  const Text type = text::trim(or_empty(in._typ_fak));
  const bool known = text::starts_with(type, "F") || text::starts_with(type, "Z") || text::starts_with(type, "P") ||
                     text::starts_with(type, "R");
  if (!in._typ_fak || !known) in._typ_fak = Text("F");
  in.typ_fak_I = text::trim(*in._typ_fak);
  default_total_rounding(in._zaok);
  default_to(in._zp_platby, Text("P"));
  for (std::optional<Decimal>* d : {&in._cast_cel, &in._dph_zak_z, &in._dph_zak_d, &in._dph_sni_z, &in._dph_sni_d,
                                    &in._dph_bez_z, &in._dph_zvl_z, &in._dph_zvl_d})
    default_to(*d, Decimal{});
}

bool open_internal(InvoiceWrite& write) {
  InternalState& doc = *write.internal;
  write.lcdate = write.context.clock.local_now().date();
  write.ldatcis = write.lcdate;
  // A table that fails to open refuses the write at once: nothing can be checked without them.
  // The internal document tells a person of it, as of its other refusals, unless it runs silently.
  if (!start_write(write.context, doc, write.args.kontrolaVazeb.value_or(0) == 1)) {
    if (!doc.common.tichy_chod)
      write.context.ui.message_box({.text = doc.common.result.popischyby,
                                    .style = box_style::ok | box_style::stop_icon,
                                    .title = write.text("NUV2")});
    return false;
  }
  write.result().noveID = 0;
  write.ponechcislo = doc._nezapsat;
  if (doc._nezapsat) doc.common.kontrol = false;
  write.cost = {};
  default_inputs(doc);
  return true;
}

bool all_open(InvoiceWrite& write) {
  for (SessionTable t : {SessionTable::stav_sys, SessionTable::ci_polo, SessionTable::uc_osno, SessionTable::uc_nast,
                         SessionTable::uc_hlav, SessionTable::uc_radky})
    if (write.context.data->find(alias_of(t)) == nullptr) return false;
  return true;
}

// Code list 205 holds rules by document type (a one-character key) or by type and payment.
void note_rule_keys(InvoiceWrite& write) {
  InvoiceInputs& in = write.in();
  in._ucto_typ = in._ucto_plat = false;
  for (const Row& row : code_list_rows(write.table(ci_polo::table.name), account_rules_list)) {
    const std::size_t length = text::length(text::trim(row[ci_polo::hod10]));
    in._ucto_typ = in._ucto_typ || length == 1;
    in._ucto_plat = in._ucto_plat || length == 2;
  }
}

// Under strict checks a date in or before the last closed month of "SKL" is refused, and so is
// an empty one; the accounting month is the first day of the month tested.
bool check_month(InvoiceWrite& write, const Date& date, Int code, std::string_view key) {
  if (write.invoice.common.kontrol)
    if (const std::optional<Date> closed =
            last_closed_month(write.table(stav_sys::table.name), ledger_subsystem::internal_documents))
      if (date.empty() || date.first_of_month() <= *closed) return refuse(write, code, write.text(key));
  write.in()._dat_ucto = date.first_of_month();
  return true;
}

bool check_dates(InvoiceWrite& write) {
  InvoiceInputs& in = write.in();
  if (!in._dat_pr_od || in._dat_pr_od->empty()) return refuse(write, header_code::no_issue_date, write.text("NUV50"));
  if (!in._dan_udaj) {
    if (write.invoice.common.kontrol) return refuse(write, header_code::no_tax_flag, write.text("NUV13"));
    in._dan_udaj = Text("D");
  }
  const Text flag = text::trim(*in._dan_udaj);
  if (!text::starts_with(flag, "D") && !text::starts_with(flag, "N") && !text::starts_with(flag, "I"))
    return refuse(write, header_code::unknown_tax_flag, write.text("NUV14"));
  if (write.internal->_nezapsat) {
    in._dat_ucto = in._dat_pr_od->first_of_month();
    return true;
  }
  if (text::starts_with(flag, "D")) {
    // A tax document must have its tax date, strict checks or not.
    if (!in._dat_zd_pl) return refuse(write, header_code::no_tax_date, write.text("NUV16"));
    return check_month(write, *in._dat_zd_pl, header_code::no_tax_date, "NUV16");
  }
  return check_month(write, *in._dat_pr_od, header_code::closed_month_issue, "NUV17");
}

bool check_series(InvoiceWrite& write) {
  InvoiceInputs& in = write.in();
  if (!in._cislo_fak) return refuse(write, header_code::no_series, write.text("NUV18"));
  write.numbering = write.context.goTC.DoklRady_Cislovac(*write.context.data);
  NumberResult state;
  write.numbering->CisloDokladu(*in._cislo_fak, number_request::test, state);
  if (!state.ok())
    return refuse(write, header_code::series_refused,
                  fmt::format("{}; {}; {}{}", state.cHlaseni, state.iVysledek, *in._cislo_fak, write.text("NUV20")));
  return true;
}

bool check_parties(InvoiceWrite& write) {
  InvoiceInputs& in = write.in();
  const bool external = !in._interni;
  if (!in._id_aplikace) {
    if (external) return refuse(write, header_code::no_application, write.text("NUV21"));
    in._id_aplikace = 0;
  }
  if (!in._id_operace && external) return refuse(write, header_code::no_operation, write.text("NUV22"));
  if (!in._id_organ) return refuse(write, header_code::no_customer, write.text("NUV29"));
  default_to(in._objednavka, Text{});
  default_to(in._varib_sym, Text{});
  // No receivable kind is looked up here, so no code list gives a constant symbol.
  default_to(in._konst_sym, Text{});
  default_to(in._druh_vyp_dph, Int{0});
  if (!known_vat_mode(*in._druh_vyp_dph))
    return refuse_showing(write, header_code::unknown_vat_mode, header_text::unknown_vat_mode,
                          fmt::format("Neznámý příznak Druhu výpočtu DPH [{}].", *in._druh_vyp_dph));
  write.foreign = false;
  default_to(in._poc_priloh, Int{0});
  default_to(in._dod_list, Int{0});
  default_to(in._leasing, Int{0});
  for (std::optional<Text>* t : {&in._poznamka, &in._vin_kod, &in._spz_kod}) default_to(*t, Text{});
  if (!write.extra._uzi_id) return refuse(write, writer_code::user_missing, write.text("NUV54"));
  default_to(in._zakazka, Text{});
  return true;
}

// The header checks of the internal document, in its order; the first refusal ends the call.
bool check_internal_header(InvoiceWrite& write) {
  const WriteArguments& args = write.args;
  const Text number = text::trim(or_empty(args.cis_opr_fa));
  if (args.oprava && !args.cis_opr_fa) return refuse(write, writer_code::no_number, write.text("NUV1"));
  if (write.internal->_nezapsat && !args.cis_opr_fa) return refuse(write, writer_code::no_number, write.text("NUV3"));
  // It is never corrected or cancelled: it is stored nowhere but in its posting.
  if (args.oprava || args.storno)
    return refuse(write, writer_code::not_found, write.text("NUV4") + number + write.text("NUV5"));
  if (!all_open(write))
    return refuse_showing(write, writer_code::tables_not_open, "Nejsou otevřeny všechny soubory", write.text("NUV151"));
  note_rule_keys(write);
  return check_dates(write) && check_series(write) && check_parties(write);
}

// What the internal document leaves in the register, the open items and the card records names
// a document that is stored nowhere, so none of it may reach a later commit; what the host had
// pending there stays the host's.
void discard_document_links(InvoiceWrite& write) {
  for (SessionTable t : {SessionTable::fi_karty, SessionTable::fi_zaloh, SessionTable::fi_parov})
    drop_operation_changes(write.context, write.internal->common, t);
}

// What the internal document commits, in this order: its posting is all that it stores. A failed
// write drops its changes in these tables and gives the host back its own.
constexpr std::string_view committed_tables[] = {stav_sys::table.name, ci_polo::table.name, uc_osno::table.name,
                                                 uc_nast::table.name,  uc_hlav::table.name, uc_radky::table.name};

bool commit_ledger(InvoiceWrite& write) { return commit_in_order(*write.context.data, committed_tables); }

// Posted under "SKL" unless it is an advance document or only its history is rebuilt; a refused
// posting fails the write, since the posting is all that is stored.
void post_internal_document(InvoiceWrite& write) {
  InternalState& doc = *write.internal;
  if (text::trim(write.header()[fi_hlav::typ_fak]) == "R" || doc._nezapsat) return;
  PostingView view(write);
  LedgerTables ledger = view.ledger();
  const PostingOutcome out = post_internal(write.context, view.books(), ledger, view.document(),
                                           {.silent = doc.common.tichy_chod, .xobecnykalkul = doc.xobecnykalkul});
  if (out.refusal) {
    write.ok = false;
    write.result().refuse(out.refusal->code, out.refusal->text);
  } else if (out.journal_id) {
    write.result().noveID = *out.journal_id;
  }
}

bool post_and_commit(InvoiceWrite& write) {
  InternalState& doc = *write.internal;
  post_internal_document(write);
  if (write.ok) write.result().noveCislo = write.number;
  Connections& connections = write.context.data->connections();
  const bool own = connections.level() == 0;
  if (own) connections.begin();
  if (write.ok && !commit_ledger(write)) fail_storing(write);
  if (write.ok && !numbers_confirmed(write.context, class_name(DocumentKind::internal), *write.numbering))
    fail_storing(write);
  discard_document_links(write);
  // The history export runs whatever the outcome, inside the transaction. Its failure leaves
  // code 201 and its text, and keeps the document's id, number and row.
  StoredDocumentExports exports(write.context, write.result(), class_name(DocumentKind::internal));
  if (doc.in._xml_gener_history) exports.run([&] { export_xml_history(write.context, doc, write.extra.exports); });
  if (doc.in._end_my_trans) {
    exports.report();
    return write.ok;
  }
  if (own && !end_own_write_transaction(write.context, doc.common, write.ok, committed_tables)) fail_storing(write);
  const bool stored = konec_lokal(write.context, doc, write.ok);
  exports.report();
  return stored;
}

}  // namespace

bool zapispohledavku(Context& context, InternalState& internal, InvoiceWriterInputs& extra, WriteArguments args) {
  NastavSety guard(SessionEnvironment{*context.data, internal.common.switches});
  InvoiceWrite write{.context = context,
                     .invoice = internal,
                     .extra = extra,
                     .args = std::move(args),
                     .differs = internal_differences,
                     .internal = &internal};
  if (!open_internal(write)) return false;
  if (!check_internal_header(write)) return false;
  take_write_gate(write);
  if (!check_lines(write)) return false;
  if (!check_stated_totals(write)) return false;
  if (!write_header(write)) {
    discard_document_links(write);
    return false;
  }
  // A refused row has ended the call; what the rows left pending goes with it.
  if (!write_rows(write)) {
    discard_document_links(write);
    return false;
  }
  close_rows(write);
  return post_and_commit(write);
}

}  // namespace dilna
