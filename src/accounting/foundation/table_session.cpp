/*
 * Runs the table session of a document from opening to release, guided by the plan of its kind.
 * `zacatek` opens the tables and notes in `document.session` which were already open, what the
 * caller had pending in them and which database was current. `konec_lokal` ends an operation of
 * the object itself and `konec` ends one for the host; both commit first, then close, then put
 * switches back where the plan says so. Those notes let a failed write drop the operation's
 * changes yet keep the caller's. `release_tables` closes what is left when the object goes.
 */
#include "accounting/foundation/table_session.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "accounting/foundation/class_names.h"
#include "accounting/foundation/code_lists.h"
#include "accounting/foundation/export_settings.h"
#include "accounting/foundation/folders.h"
#include "accounting/foundation/settings_defaults.h"
#include "base/codepage.h"
#include "base/error.h"
#include "base/text.h"
#include "host/context.h"
#include "io/files.h"
#include "schema/code_lists.h"
#include "tables/connections.h"
#include "tables/data_session.h"

namespace dilna {
namespace {

// These aliases are not session tables, so they have no flags and no place in the close lists;
// `close_snapshots` deals with them.
constexpr std::string_view vat_code_snapshots[] = {xxcis_13::table.name, xxxcis_13::table.name};

std::size_t index(SessionTable t) { return static_cast<std::size_t>(t); }

// Gives nothing for an alias outside the session's tables, which tells `drop_operation_changes`
// that no pending changes were saved for it.
std::optional<SessionTable> session_table_named(std::string_view alias) {
  for (std::size_t i = 0; i < session_table_count; ++i)
    if (alias_of(static_cast<SessionTable>(i)) == alias) return static_cast<SessionTable>(i);
  return std::nullopt;
}

// The two folders of the session's tables, each resolved once per opening of the tables.
struct TableFolders {
  SuiteFolder accounting, company_free;

  TableFolders(const Context& context, const DocumentCommon& document)
      : accounting(context, document.folders.OgCesta_data1), company_free(context, document.folders.ogCesta_TC_free) {}

  // Every source but `company_free` leads to the accounting folder. A work cursor has no file, so
  // callers must not use the path they would get for one.
  std::filesystem::path path_of(const SessionTableInfo& table) {
    return (table.source == TableSource::company_free ? company_free : accounting).path_of(table.layout->name);
  }
};

// Shared, buffered unless the table is kept unbuffered.
OpenOptions open_options(const SessionTableInfo& table) {
  OpenOptions options{.alias = std::string(table.alias),
                      .buffering = table.unbuffered ? Buffering::none : Buffering::table_optimistic};
  // `csmeny_f` is opened without a database, so closing the accounting database does not close it;
  // it depends on the close lists.
  if (table.source == TableSource::accounting) options.database = std::string(accounting_database);
  options.def = table.layout;
  return options;
}

// Ends in one of four ways: a cursor made anew, a table found open, an optional table left out, or
// a table opened here. The flags set here decide later what may be closed and what may be
// reverted.
void open_one(Context& context, DocumentCommon& document, TableFolders& folders, SessionTable t) {
  DataSession& data = *context.data;
  const SessionTableInfo& table = info(t);
  TableSessionState& session = document.session;
  if (table.source == TableSource::work_cursor) {
    data.create_cursor(table.alias, *table.layout);  // an open cursor is dropped and made anew
    session.opened[index(t)] = true;
    return;
  }
  if (Table* open = data.find(table.alias)) {
    data.select(table.alias);
    session.use_[index(t)] = true;
    // Keeps the caller's unsaved edits as they are before the operation adds its own. Null means
    // there were none, and a later drop then reverts the whole table.
    session.pending_at_start[index(t)] = open->changed() ? open->pending_changes() : nullptr;
    return;
  }
  const std::filesystem::path path = folders.path_of(table);
  // Sets no flag. The later steps look the table up, find nothing and pass over it.
  if (table.only_if_stored && !data.exists(path)) return;
  data.open(path, open_options(table));
  // Set only after the open has succeeded, since a failed open throws and must not leave the table
  // marked as opened.
  session.opened[index(t)] = true;
  session.pending_at_start[index(t)] = nullptr;
}

// Two copies of code list 13 (VAT codes), in code order, of one reading of the list.
void make_vat_code_snapshots(DataSession& data) {
  // Needs `ci_polo` open, so it runs after the opening loop. Both copies come from this one
  // reading and so hold the same codes.
  const std::vector<Row> codes = code_list_rows(data.table(alias_of(SessionTable::ci_polo)), code_list::vat_codes);
  for (std::string_view alias : vat_code_snapshots) {
    Table& snapshot = data.create_cursor(alias, xxcis_13::table);
    for (const Row& row : codes) {
      Row copy = snapshot.append();
      snapshot.copy_fields(copy, row);
    }
    snapshot.set_order(xxcis_13::CISLO_PO.name);
  }
}

void record_error(Context& context, const DocumentCommon& document, const Error& error) {
  DialogSuppressed quiet(context.goEr);
  context.goEr.Handle(class_name(document.kind), error, context.data_session_id);
}

// On an error the tables opened so far stay open and flagged; closing them is left to an end or to
// the release. `after_tables` runs inside the guard, so its failure counts as a failed opening.
bool open_guarded(Context& context, DocumentCommon& document, const std::function<void()>& after_tables = {}) {
  DataSession& data = *context.data;
  const SessionPlan& plan = plan_of(document.kind);
  if (plan.sets_whole_environment) SessionEnvironment{data, document.switches}.set_for_accounting();
  // Noted before the first table is opened, because opening may change the current database;
  // `close_database` returns to it.
  document.session.database = data.current_database();
  try {
    TableFolders folders(context, document);
    for (SessionTable t : plan.opens) open_one(context, document, folders, t);
    if (plan.makes_vat_code_snapshots) make_vat_code_snapshots(data);
    if (after_tables) after_tables();
  } catch (const Error& error) {
    record_error(context, document, error);
    return false;
  }
  // Needs `uc_nast` and `polozky` open, so it comes last. It stands outside the guard, so an error
  // in it goes on to the caller.
  def_nast(context, document);
  return true;
}

bool commit_one(Table& table) {
  try {
    return table.commit(CommitMode::force);
  } catch (const Error&) {  // a full disk or a refused write: the commit failed
    return false;
  }
}

// The failure of a commit as the caller reads it, unless the operation has its own code.
void report_not_stored(DocumentResult& result, FailedCommit failed) {
  // An operation that already carries its own code keeps it, together with its text and document
  // id.
  if (result.kodchyby != result_code::ok) return;
  result.kodchyby = result_code::not_stored;
  result.popischyby = std::string(result_text::not_stored);
  result.radekchyby = -1;
  if (failed == FailedCommit::forgets_document) {
    result.noveID = -1;
    result.noveCislo = Int{-1};
  }
}

// Commits the steps in one transaction, the object's own when none is open. After the first
// counted failure nothing more is tried. A failure inside the own transaction rolls it back and
// drops what the operation left pending, so that nothing of it reaches a later commit; the
// caller's own pending changes stay the caller's.
bool commit_steps(Context& context, DocumentCommon& document, std::span<const CommitStep> steps, FailedCommit failed) {
  DataSession& data = *context.data;
  Connections& connections = data.connections();
  // With a transaction already open, say at level 1, nothing is begun, ended or rolled back here;
  // the outer owner decides what becomes of the writes.
  const bool own = connections.level() == 0;
  if (own) connections.begin();
  bool stored = true;
  for (const CommitStep& step : steps) {
    Table* table = data.find(alias_of(step.table));
    // A table that is not open has nothing to commit, for example `fi_plat_et` where it is not
    // stored.
    if (table == nullptr) continue;
    if (step.only_when_buffered && table->buffering() == Buffering::none) continue;
    // In the cash session's own commits a failure of `stav_sys` lets the loop go on, while a
    // failure of `fi_polo` ends it.
    if (!commit_one(*table) && step.counts) {
      stored = false;
      break;
    }
  }
  if (own) {
    try {
      if (stored)
        connections.end();
      else
        connections.rollback();
    } catch (const Error&) {  // a failed COMMIT has rolled the transaction back
      stored = false;
    }
  }
  if (!stored) {
    // Runs after the rollback and over all steps, also those that had committed, because the
    // rollback undid them and the caller's edits in them must be put back. In a foreign
    // transaction the changes are left for its owner.
    if (own)
      for (const CommitStep& step : steps) drop_operation_changes(context, document, step.table);
    report_not_stored(document.result, failed);
  }
  return stored;
}

bool listed(std::span<const SessionTable> list, SessionTable t) {
  return std::find(list.begin(), list.end(), t) != list.end();
}

// With `own_only` a table that the caller had open is spared, unless the plan lists it in
// `always_closed`; without it everything on the list is closed.
void close_listed(DataSession& data, DocumentCommon& document, std::span<const SessionTable> list, bool own_only) {
  const SessionPlan& plan = plan_of(document.kind);
  for (SessionTable t : list) {
    const std::string_view alias = alias_of(t);
    const bool mine = !document.session.found_open(t) || listed(plan.always_closed, t);
    if (data.is_open(alias) && (mine || !own_only)) data.close(alias);
    // Asks the data session again instead of assuming the close worked, so the flag follows the
    // real state.
    if (!data.is_open(alias)) document.session.opened[index(t)] = false;
  }
}

// Does nothing when the alias is empty or no longer open, so it may follow any close.
void select_created_alias(DataSession& data, const DocumentCommon& document) {
  if (!document.pSele.empty() && data.is_open(document.pSele)) data.select(document.pSele);
}

// Closes the accounting database, which closes every one of its tables still open in the data
// session, the caller's too, and makes the session's former database current again.
void close_database(DataSession& data, DocumentCommon& document) {
  // A database still open after the first close gets a second try; the limit keeps one that stays
  // open from looping forever.
  for (int attempt = 0; attempt < 2 && data.is_database_open(accounting_database); ++attempt) {
    data.set_current_database(accounting_database);
    data.close_database(accounting_database);
  }
  // Closing the database takes tables along without passing through `close_listed`, so the flags
  // are brought in line here.
  for (std::size_t i = 0; i < session_table_count; ++i)
    if (!data.is_open(alias_of(static_cast<SessionTable>(i)))) document.session.opened[i] = false;
  // If the former database was the accounting one, it is closed by now and none is selected.
  const Text& before = document.session.database;
  if (!before.empty() && data.is_database_open(before)) data.set_current_database(before);
}

void close_snapshots(DataSession& data) {
  for (std::string_view alias : vat_code_snapshots)
    if (data.is_open(alias)) data.close(alias);
}

void restore_construction_switches(DataSession& data, DocumentCommon& document) {
  data.set_hide_deleted(document.lsdel);
  document.switches.prefix_comparison = document.lsexa;
  document.switches.whole_query_comparison = document.lsans;
}

// The end-of-call protocol line: the id, the number and the code, then the text.
void write_protocol_line(Context& context, InvoiceState& invoice, std::string_view tag) {
  // A missing number is replaced by 15 blanks, so the code and the text after it keep their
  // columns.
  const DocumentResult& r = invoice.common.result;
  const Text* number = r.number_text();
  append_protocol_line(context, invoice, tag,
                       fmt::format("{}{}{}{}", text::padded(std::to_string(r.noveID), 8),
                                   number ? text::padded(*number, 15) : std::string(15, ' '),
                                   text::padded(std::to_string(r.kodchyby), 8), r.popischyby));
}

// Called after the end proper, so that the line shows the result as the end left it. Clearing
// `_cis_fak` keeps the value from reaching the next operation.
void after_invoice_end(Context& context, InvoiceState& invoice, std::string_view tag) {
  invoice.in._cis_fak = Text{};
  write_protocol_line(context, invoice, tag);
}

}  // namespace

// Opens no transaction: what was committed before a failure stays committed unless the caller
// rolls it back. Tables that are not open are skipped, and an empty list gives true.
bool commit_in_order(DataSession& data, std::span<const std::string_view> aliases) {
  for (std::string_view alias : aliases)
    if (Table* table = data.find(alias); table != nullptr && !commit_one(*table)) return false;
  return true;
}

// Does nothing unless `_protokol` is above zero. A failed write is only recorded with the error
// handler, so the protocol cannot fail a document.
void append_protocol_line(Context& context, InvoiceState& invoice, std::string_view tag, std::string_view fields) {
  InvoiceInputs& in = invoice.in;
  if (in._protokol <= 0) return;
  if (!in.secposun) {
    // The offset of the server's clock is measured once and reused: with the server at 10:00:05
    // and the local clock at 10:00:00 it is 5 seconds, added to each stamp. Without a server time
    // it is 0, and that is kept too, so the server is not asked for every line.
    const DateTime server = context.goTC.ServerNow();
    in.secposun = server.empty() ? 0 : server.unix_seconds() - context.clock.local_now().unix_seconds();
  }
  const std::string line =
      fmt::format("{} {} {}", context.clock.local_now().plus_seconds(*in.secposun).dmy(), tag, fields);
  try {
    io::append_line(real_suite_path(context, in._protokol_file), codepage::to_cp1250(line), "\r\n");
  } catch (const Error& error) {
    DialogSuppressed quiet(context.goEr);
    context.goEr.Handle("pohledavka", error, context.data_session_id);
  }
}

// Returns an open table as it is, opens a stored one, and gives null for a work cursor or a
// missing file. It sets no flags in the session state, and an error while opening goes to the
// caller.
Table* open_for_host(Context& context, const DocumentCommon& document, SessionTable t) {
  DataSession& data = *context.data;
  const SessionTableInfo& table = info(t);
  if (Table* open = data.find(table.alias)) return open;
  const std::filesystem::path path = TableFolders(context, document).path_of(table);
  if (table.source == TableSource::work_cursor || !data.exists(path)) return nullptr;
  return &data.open(path, open_options(table));
}

bool open_tables(Context& context, DocumentCommon& document) { return open_guarded(context, document); }

// Committing must come before closing, while the tables still hold the pending changes. For kinds
// without local commits `store` comes back unchanged, so true then means only that nothing failed
// here. Without `_zavritabulky` the tables, cursors and snapshots stay open for the next
// operation.
bool end_operation(Context& context, DocumentCommon& document, bool store, FailedCommit failed) {
  DataSession& data = *context.data;
  const SessionPlan& plan = plan_of(document.kind);
  if (store && !plan.local_commits.empty()) store = commit_steps(context, document, plan.local_commits, failed);
  if (document._zavritabulky) {
    close_listed(data, document, plan.local_closes, true);
    select_created_alias(data, document);
    close_snapshots(data);
    close_database(data, document);
  }
  if (plan.local_restores_switches) restore_construction_switches(data, document);
  return store;
}

// Unlike `end_operation`, it also closes listed tables that the caller had open, and a failed
// commit resets the document's id and number to -1 unless the operation already had its own code.
bool end_for_host(Context& context, DocumentCommon& document, bool store) {
  DataSession& data = *context.data;
  const SessionPlan& plan = plan_of(document.kind);
  if (store && !plan.host_commits.empty())
    store = commit_steps(context, document, plan.host_commits, FailedCommit::forgets_document);
  if (document._zavritabulky || plan.host_closes_whatever_asked) {
    close_listed(data, document, plan.host_closes, false);
    close_snapshots(data);
    close_database(data, document);
    // Comes after the database is closed, so that an alias closed along with it is not selected.
    select_created_alias(data, document);
  }
  if (plan.host_restores_switches) restore_construction_switches(data, document);
  return store;
}

// Commits nothing and ignores `_zavritabulky`. Without a data session there is nothing to close.
void release_tables(Context& context, DocumentCommon& document) {
  if (context.data == nullptr) return;
  DataSession& data = *context.data;
  for (SessionTable t : plan_of(document.kind).release_closes) {
    const std::string_view alias = alias_of(t);
    // Closes only what this session opened itself. The flag is cleared either way, so a second
    // release finds nothing to do.
    if (document.session.opened_here(t) && !document.session.found_open(t) && data.is_open(alias)) data.close(alias);
    document.session.opened[index(t)] = false;
  }
}

// Goes through all session tables, since a refused write may have touched any of them. Inside the
// caller's transaction nothing is reverted, as the caller decides there.
void revert_refused_write(Context& context, DocumentCommon& document, bool caller_owns_transaction) {
  if (caller_owns_transaction) return;
  for (std::size_t i = 0; i < session_table_count; ++i)
    drop_operation_changes(context, document, static_cast<SessionTable>(i));
}

// If the caller had 2 rows pending and the operation added 3, the restore leaves the 2. In a table
// with nothing saved, all pending changes go.
void drop_operation_changes(Context& context, const DocumentCommon& document, SessionTable t) {
  Table* table = context.data->find(alias_of(t));
  if (table == nullptr) return;
  // With nothing pending the caller's edits may still need putting back: a commit took them
  // into a transaction that was rolled back since.
  if (const auto& callers = document.session.pending_at_start[index(t)])
    table->restore_pending(*callers);  // the caller's edits stay, the operation's go
  else if (table->changed())
    table->revert();
}

// A table outside the session has no saved changes to return to, so everything pending in it is
// reverted.
void drop_operation_changes(Context& context, const DocumentCommon& document,
                            std::span<const std::string_view> aliases) {
  for (std::string_view alias : aliases) {
    if (const std::optional<SessionTable> t = session_table_named(alias))
      drop_operation_changes(context, document, *t);
    else if (Table* table = context.data->find(alias))
      table->revert();
  }
}

// 17 May gives 1 May, and the first of a month gives itself.
Date dej_uc_mes(const Date& dDatum) { return dDatum.first_of_month(); }

// ---- The copies.

bool zacatek(Context& context, InvoiceState& invoice) {
  // The settings of the second XML are read within the guard, so a failure there makes the opening
  // fail before any default is written.
  return open_guarded(context, invoice.common, [&] {
    const SecondXmlSettings settings = read_second_xml_settings(context);
    invoice.in._xml_gener2 = settings._xml_gener2;
    invoice.in._xml_path2 = settings._xml_path2;
    invoice.in._xml_typ2 = settings._xml_typ2;
    invoice.in._xml_mail = settings._xml_mail;
  });
}

bool zacatek(Context& context, CashState& cash) {
  // Applies only when no value was given; a value that is present stays.
  if (!cash.in._druh_platby) cash.in._druh_platby = "P";
  if (open_guarded(context, cash.common)) return true;
  cash.common.result.refuse(result_code::tables_not_opened, result_text::file_open_failed);
  // The refusal is recorded first, then the session is ended without storing, which closes the
  // tables already opened if `_zavritabulky` asks for it and restores the switches. The other two
  // kinds leave this to their callers.
  konec_lokal(context, cash, false);
  return false;
}

bool zacatek(Context& context, InternalState& internal) { return open_guarded(context, internal.common); }

// The tags "kl1" here and "kc1" in `konec` show in the protocol which of the two ends ran.
bool konec_lokal(Context& context, InvoiceState& invoice, bool tlUloz) {
  const bool result = end_operation(context, invoice.common, tlUloz);
  after_invoice_end(context, invoice, "kl1");
  return result;
}

// `failed` decides whether a failed commit also wipes the document's id and number from the
// result.
bool konec_lokal(Context& context, CashState& cash, bool tlUloz, FailedCommit failed) {
  return end_operation(context, cash.common, tlUloz, failed);
}

// The plan has no local commits, so `tlUloz` is only handed back; the ledger must already be
// committed by its writer.
bool konec_lokal(Context& context, InternalState& internal, bool tlUloz) {
  return end_operation(context, internal.common, tlUloz);
}

// The host's end commits nothing for an invoice either; it closes the listed tables when
// `_zavritabulky` is set.
bool konec(Context& context, InvoiceState& invoice, bool tlUloz) {
  const bool result = end_for_host(context, invoice.common, tlUloz);
  after_invoice_end(context, invoice, "kc1");
  return result;
}

bool konec(Context& context, CashState& cash, bool tlUloz) { return end_for_host(context, cash.common, tlUloz); }

// The one end that closes the tables even when `_zavritabulky` is not set.
bool konec(Context& context, InternalState& internal, bool tlUloz) {
  return end_for_host(context, internal.common, tlUloz);
}

}  // namespace dilna
