/*
 * Constructs the document objects and carries the opening and refusal paths their writes share. A
 * write begins in start_write, whose three overloads feed one template that opens the tables,
 * settles strict checks and clears the code. A write that has to stop goes through a refusal
 * function, which records the result, reverts buffered changes and then ends the operation. Both
 * paths give false on failure, so a writer can return their value directly.
 */
#include "accounting/foundation/document_objects.h"

#include "accounting/foundation/settings_defaults.h"
#include "accounting/foundation/table_session.h"
#include "host/context.h"
#include "schema/ledger.h"
#include "tables/connections.h"
#include "tables/data_session.h"

namespace dilna {
namespace {

int version_of(DocumentKind kind) {
  switch (kind) {
    case DocumentKind::invoice:
      return document_version::invoice;
    case DocumentKind::cash:
      return document_version::cash;
    case DocumentKind::internal:
      return document_version::internal;
  }
  return 0;
}

// Strict checks once asked for stay on for the object's life.
void switch_strict_checks(Context& context, DocumentCommon& document, bool asked) {
  // The settings are looked up by alias among the open tables, so this has to run after the
  // session has opened them. When the table is not found, only the caller's request counts.
  Table* settings = context.data->find(alias_of(SessionTable::uc_nast));
  const bool by_settings = settings != nullptr && settings_row(*settings)[uc_nast::ob_kon_exp] == 1;
  if (by_settings || asked) document.kontrol = true;
}

// `end` closes the operation after a failed opening and differs by document kind; its return value
// is ignored, since the answer is false either way. The refusal is recorded before `end` runs.
template <class State, class End>
bool start(Context& context, State& state, bool kontrolaVazeb, End end) {
  DocumentCommon& document = state.common;
  if (!zacatek(context, state)) {
    document.result.refuse(result_code::tables_not_opened, result_text::tables_not_opened);
    end(false);
    return false;
  }
  switch_strict_checks(context, document, kontrolaVazeb);
  document.result.kodchyby = result_code::ok;
  return true;
}

// A refused write's buffered changes are the caller's to revert only inside the caller's open
// transaction. `_end_my_trans` hands the caller a successful write's transaction, not a refusal
// made before any: those changes are reverted here, or the host's next commit would store them.
bool caller_owns(const Context& context) { return context.data->connections().level() > 0; }

}  // namespace

void construct_document(Context& context, DocumentCommon& document) {
  document.pSele = context.data != nullptr ? context.data->selected_alias() : Text{};
  document.folders = accounting_folders(context);
  document._verze = version_of(document.kind);
  // An internal document takes this branch too, because its state sets the kind to internal
  // although it derives from the invoice's. An invoice keeps the defaults, all true.
  if (document.kind != DocumentKind::invoice && context.data != nullptr) {
    document.lsdel = context.data->hide_deleted();
    document.lsexa = document.switches.prefix_comparison;
    document.lsans = document.switches.whole_query_comparison;
  }
}

void construct_document(Context& context, InvoiceState& invoice) {
  construct_document(context, invoice.common);
  invoice.in.secposun = server_offset(context);
}

// Positive when the server is ahead: server second 1000 against local second 940 gives 60. An
// empty server time yields no value, which stays distinct from a true offset of 0.
std::optional<Int> server_offset(const Context& context) {
  const DateTime server = context.goTC.ServerNow();
  if (server.empty()) return std::nullopt;
  return server.unix_seconds() - context.clock.local_now().unix_seconds();
}

bool start_write(Context& context, InvoiceState& invoice, bool kontrolaVazeb) {
  return start(context, invoice, kontrolaVazeb, [&](bool ok) { return konec_lokal(context, invoice, ok); });
}

bool start_write(Context& context, CashState& cash, bool kontrolaVazeb) {
  // The cash session has ended the operation itself when its tables failed to open.
  return start(context, cash, kontrolaVazeb, [](bool) { return false; });
}

bool start_write(Context& context, InternalState& internal, bool kontrolaVazeb) {
  return start(context, internal, kontrolaVazeb, [&](bool ok) { return konec_lokal(context, internal, ok); });
}

bool refuse_write(Context& context, InvoiceState& invoice, Int code, std::string_view text, Int row) {
  // The revert comes before konec_lokal, because the end of an operation may close the tables that
  // hold the buffered changes.
  invoice.common.result.refuse(code, text, row);
  revert_refused_write(context, invoice.common, caller_owns(context));
  return konec_lokal(context, invoice, false);
}

bool refuse_write_naming(Context& context, InvoiceState& invoice, Int code, std::string_view text, Int id,
                         const Text& number) {
  invoice.common.result.refuse(code, text);
  // These must follow refuse, which sets both the id and the number to -1.
  invoice.common.result.noveID = id;
  invoice.common.result.noveCislo = number;
  revert_refused_write(context, invoice.common, caller_owns(context));
  return konec_lokal(context, invoice, false);
}

bool refuse_write(Context& context, CashState& cash, Int code, std::string_view text, Int row) {
  cash.common.result.refuse(code, text, row);
  revert_refused_write(context, cash.common, caller_owns(context));
  return konec_lokal(context, cash, false);
}

bool refuse_write(Context& context, InternalState& internal, Int code, std::string_view text, Int row) {
  internal.common.result.refuse(code, text, row);
  revert_refused_write(context, internal.common, caller_owns(context));
  return konec_lokal(context, internal, false);
}

}  // namespace dilna
