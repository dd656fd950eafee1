#pragma once
// The table session of a document object: `zacatek` opens the operation's tables, `konec_lokal`
// ends an operation of the object, `konec` ends the work for the host, and releasing the object
// closes what it opened. One routine serves the three kinds; session_tables.h holds how they
// differ.
//
// Every table the session opens itself is opened shared, under its own name as alias, with
// optimistic table buffering (id_nuvel without buffering). A table found open is the caller's:
// it is used as it is, and the object never closes it itself for the rest of its life. Closing
// the accounting database at the end still closes every one of its tables, the caller's too.
#include <span>
#include <string_view>

#include "accounting/foundation/document_state.h"
#include "base/date.h"

namespace dilna {

struct Context;
class DataSession;
class Table;

// The accounting database of the session's tables.
inline constexpr std::string_view accounting_database = "NUVEL";

// Opens the tables of `plan_of(document.kind)`. False when one could not be opened: the error
// is recorded by the host's error handler without a dialog, and the tables opened so far stay
// open for the end of the operation. Runs the settings defaults when all are open.
bool open_tables(Context& context, DocumentCommon& document);
// Appends one line to the invoice's protocol file when `_protokol` is above 0: the date and
// time by the host's server clock, the tag, then `fields` as they stand. A file that cannot be
// written is reported to the error handler and does not fail the operation.
void append_protocol_line(Context& context, InvoiceState& invoice, std::string_view tag, std::string_view fields);

// What a failed commit leaves in `noveID` and `noveCislo`.
enum class FailedCommit {
  forgets_document,  // -1 in both: nothing of the document was stored
  keeps_numbers,     // the document was stored before; only this last commit failed
};

// Ends an operation: with `store`, commits the plan's tables in one transaction (the object's
// own when none is open), then closes what the plan closes. Returns `store`, made false by a
// failed commit. A failed commit stores none of the counted tables: an own transaction is
// rolled back and the pending changes of the committed tables reverted; inside a caller's
// transaction the caller decides. Without `store` it drops nothing itself: only the tables it
// closes lose their changes.
bool end_operation(Context& context, DocumentCommon& document, bool store,
                   FailedCommit failed = FailedCommit::forgets_document);
// Commits the open tables among `aliases` in their order, over what other stations changed
// meanwhile. False at the first that fails or raises (a full disk, a refused write); the tables
// after it stay uncommitted.
bool commit_in_order(DataSession& data, std::span<const std::string_view> aliases);
// A session table opened for the host when it is not open and its file exists: shared, with
// the session's buffering, and left open after the call (no session owns it). Null when it is
// neither open nor stored.
Table* open_for_host(Context& context, const DocumentCommon& document, SessionTable table);

// The host's end of work: the plan's host commits and closes, whoever opened the tables.
bool end_for_host(Context& context, DocumentCommon& document, bool store);
// Releasing the object: closes the plan's release tables that the object opened itself.
void release_tables(Context& context, DocumentCommon& document);

// Drops the changes that a write refused after it changed rows made in the session's tables; a
// table that held the caller's pending changes when the session opened gets them back as they
// were. Nothing is dropped when the caller owns the transaction.
void revert_refused_write(Context& context, DocumentCommon& document, bool caller_owns_transaction);
// Drops the changes that the operation made in one table of the session, keeping the caller's
// pending changes of when the session opened. After the operation's own transaction was rolled
// back, the caller's changes that its commits had taken into that transaction are pending again:
// a write that fails at COMMIT loses nothing of what the caller had not stored yet.
void drop_operation_changes(Context& context, const DocumentCommon& document, SessionTable table);
// The same for each open table among `aliases`; a table the session does not know loses all
// its pending changes.
void drop_operation_changes(Context& context, const DocumentCommon& document,
                            std::span<const std::string_view> aliases);

// The accounting month of a date: the first day of its month; the empty date stays empty.
Date dej_uc_mes(const Date& dDatum);

// The copies of the three kinds, as the objects call them.
bool zacatek(Context& context, InvoiceState& invoice);
bool zacatek(Context& context, CashState& cash);
bool zacatek(Context& context, InternalState& internal);
bool konec_lokal(Context& context, InvoiceState& invoice, bool tlUloz);
bool konec_lokal(Context& context, CashState& cash, bool tlUloz, FailedCommit failed = FailedCommit::forgets_document);
bool konec_lokal(Context& context, InternalState& internal, bool tlUloz);
bool konec(Context& context, InvoiceState& invoice, bool tlUloz);
bool konec(Context& context, CashState& cash, bool tlUloz);
bool konec(Context& context, InternalState& internal, bool tlUloz);

}  // namespace dilna
