// `precislovat`: the final number of a written cash document put in place of its temporary
// number in every record the write added, then one commit of the document's tables with the
// confirmation of the number; and the writer's end, which maps its failure.
#include <fmt/format.h>

#include "accounting/exports/xml/export_failures.h"
#include "accounting/foundation/class_names.h"
#include "accounting/foundation/settings_defaults.h"
#include "accounting/foundation/table_session.h"
#include "accounting/posting/transaction_end.h"
#include "accounting/registration/eet_registration.h"
#include "accounting/writers/cash_fiscal.h"
#include "accounting/writers/cash_write.h"
#include "accounting/writers/numbering_calls.h"
#include "accounting/writers/renumbering.h"
#include "base/text.h"
#include "host/context.h"
#include "host/user_interface.h"
#include "schema/cash.h"
#include "schema/eet.h"
#include "schema/invoices.h"
#include "schema/ledger.h"
#include "schema/open_items.h"
#include "tables/connections.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna {
namespace {

// The tables of a cash document, committed in this order and discarded together. The invoice
// headers belong here because a cash payment marks its invoice paid: a payment must never be
// stored without that state, nor the state without the payment.
constexpr std::string_view document_tables[] = {fi_polo::table.name,  fi_plat::table.name,  fi_plat_et::table.name,
                                                fi_fina::table.name,  fi_zaloh::table.name, uc_hlav::table.name,
                                                uc_radky::table.name, fi_parov::table.name, fi_hlav::table.name};

// What the write changed in the document's tables goes; the host's own pending changes there
// stay, also those that a commit into a transaction rolled back since had taken.
void discard(Context& context, const CashState& cash) { drop_operation_changes(context, cash.common, document_tables); }

// The deposits the document applied, linked to the rows that deduct them: one deducting row,
// marked "u", to one register row at most; 999 where no row deducts it. Only the register rows of
// cash documents are taken: an invoice with the same id keeps its links.
void link_applied_deposits(DataSession& session, Int id) {
  Table& register_rows = session.table(fi_zaloh::table.name);
  Table& rows = session.table(fi_polo::table.name);
  for (Row deposit : register_rows.find(fi_zaloh::XID_FAK, id).all()) {
    if (!is_pok(deposit[fi_zaloh::subsystem_fak]) || deposit[fi_zaloh::id_radku_fa] >= 1) continue;
    Int link = 999;
    for (Row row : rows.find(fi_polo::ID_FAK, id).all()) {
      if (!is_pok(row[fi_polo::subsystem]) || !text::trim(row[fi_polo::pol_cislo]).empty()) continue;
      if (text::trim(row[fi_polo::parov_sym]) != text::trim(deposit[fi_zaloh::cis_zal])) continue;
      if (row[fi_polo::cast_b_d] != -deposit[fi_zaloh::zapocteno]) continue;
      rows.set(row, fi_polo::pol_cislo, Text("u"));
      link = row[fi_polo::id_radek];
      break;
    }
    register_rows.set(deposit, fi_zaloh::id_radku_fa, link);
  }
}

// Every renumbering step runs; any failure is remembered and stores nothing. A document without
// rows says so.
bool renumber(DataSession& session, CashState& cash, Int id, const Text& temporary, const Text& final_number) {
  std::optional<Row> header = session.table(fi_plat::table.name).first(fi_plat::ID_DOKLAD, id);
  const Row settings = settings_row(session.table(uc_nast::table.name));
  const RenumberedDocument document{
      .id = id,
      .header_row = header ? (*header)[fi_plat::id_radek] : Int{0},
      .temporary = temporary,
      .final_number = final_number,
      .deposit_document = header && text::trim((*header)[fi_plat::typ_dok]) == "Z",
      .posted = settings[uc_nast::ob_kon_exp] == 1 && settings[uc_nast::ob_zauctovani] == 1};
  const RenumberOutcome outcome = renumber_document(session, cash_renumbering, document);
  link_applied_deposits(session, id);
  if (outcome.failed != nullptr && outcome.failed->table == fi_polo::table.name)
    cash.common.result.popischyby = std::string(cash_text::no_rows);
  return outcome.ok();
}

// The document's date, else its header's while the host's current header is the document's,
// else today's.
Date numbering_date(Context& context, CashState& cash) {
  if (cash.in._datum && !cash.in._datum->empty()) return *cash.in._datum;
  const Row current = context.data->table(fi_plat::table.name).current();
  if (!current.blank() && current[fi_plat::id_doklad] == cash.common.result.noveID) return current[fi_plat::datum];
  return context.clock.local_now().date();
}

}  // namespace

bool precislovat(Context& context, CashState& cash, std::optional<Int> id_NEW_rady) {
  if (!id_NEW_rady) return false;
  DocumentResult& result = cash.common.result;
  DataSession& session = *context.data;
  const std::string_view object = class_name(DocumentKind::cash);
  std::unique_ptr<DocumentNumbering> numbering = context.goTC.DoklRady_Cislovac(session);
  const NumberResult answer =
      number_or_refusal(context, object, *numbering, *id_NEW_rady, numbering_date(context, cash));
  const auto fail = [&](bool with_text) {
    if (with_text) {
      result.popischyby = fmt::format("{}; {}", answer.cHlaseni, answer.iVysledek);
      if (!cash.common.tichy_chod)
        context.ui.message_box({.text = result.popischyby,
                                .style = box_style::ok | box_style::stop_icon,
                                .title = context.goLn.PS("NUV2")});
    }
    result.kodchyby = cash_code::numbering_failed;
    result.radekchyby = result.noveID = -1;
    result.noveCislo = Int{-1};
    discard(context, cash);
    return false;
  };
  if (!usable_number(answer)) return fail(true);
  if (result.noveID < 1) return fail(false);

  const Text* temporary = result.number_text();
  const Text final_number = text::trim(answer.cCisloDokladu);
  if (!renumber(session, cash, result.noveID, temporary ? *temporary : Text{}, final_number)) {
    discard(context, cash);
    return false;
  }
  // The sale is registered under its final number, before the commit; a refusal before sending
  // stores nothing, an unconfirmed submission is stored with the document.
  if (cash.in._eet_gener && !zapis_eet(context, cash) && result.kodchyby >= 300 && result.kodchyby <= 309) {
    result.radekchyby = result.noveID = -1;
    result.noveCislo = Int{-1};
    discard(context, cash);
    return false;
  }

  Connections& connections = session.connections();
  const bool own = connections.level() == 0;
  if (own) connections.begin();
  const bool stored = commit_in_order(session, document_tables) && numbers_confirmed(context, object, *numbering);
  if (stored) result.noveCislo = final_number;
  if (own) return end_own_write_transaction(context, cash.common, stored, document_tables) && stored;
  return stored;
}

bool number_and_end(CashWrite& write) {
  DocumentResult& result = write.result();
  const bool stored = precislovat(write.context, write.cash, write.series);
  // The document's transaction has ended (or is the caller's, which keeps the gate itself): the
  // balances are stored, and no other station waits while a receipt prints.
  write.gate.reset();
  write.reads.release();
  if (!stored) {
    // A storno's reversing document keeps the codes of its registration up to 350.
    const bool eet_code = result.kodchyby >= 300 && result.kodchyby <= (write.args.storno ? 350 : 399);
    if (!eet_code) {
      const bool posting_failure = result.kodchyby >= 901 && result.kodchyby <= 919;
      if (result.popischyby.empty() || posting_failure) result.popischyby = std::string(cash_text::not_renumbered);
      result.kodchyby = cash_code::not_stored;
    }
    result.radekchyby = result.noveID = -1;
    result.noveCislo = Int{-1};
    return konec_lokal(write.context, write.cash, false);
  }
  // The document is stored: no device or export failure may undo it. The closing save runs
  // whatever they do, and only then does an error they raised reach the host: the device's
  // raised, the exports' through the result.
  std::exception_ptr error;
  try {
    hand_to_fiscal_device(write);
  } catch (...) {
    error = std::current_exception();
  }
  StoredDocumentExports exports(write.context, write.result(), class_name(DocumentKind::cash));
  if (!error) run_cash_exports(write, exports);
  const bool saved = konec_lokal(write.context, write.cash, true, FailedCommit::keeps_numbers);
  if (error) std::rethrow_exception(error);
  exports.report();
  return saved;
}

}  // namespace dilna
