#pragma once
// Construction of the three document objects and the opening of their writes.
#include "accounting/foundation/document_state.h"

namespace dilna {

struct Context;

// Versions that construction leaves in `_verze`; nothing in the module reads them.
namespace document_version {
inline constexpr int internal = 131106;
inline constexpr int cash = 130307;
inline constexpr int invoice = 141030;
}  // namespace document_version

// Remembers the selected alias, publishes the accounting folders and sets the version; the
// cash and internal document also record the session's deleted-row and comparison switches,
// and the invoice the server's clock offset. Opens no table.
void construct_document(Context& context, DocumentCommon& document);
void construct_document(Context& context, InvoiceState& invoice);
inline void construct_document(Context& context, CashState& cash) { construct_document(context, cash.common); }
inline void construct_document(Context& context, InternalState& internal) {
  construct_document(context, internal.common);
}

// The server's time minus the local clock, in seconds; nothing without a server time.
std::optional<Int> server_offset(const Context& context);

// The opening steps of a write once its guard is in place: opens the tables (code 91 when that
// fails, and the operation ends), switches strict checks on when the settings or the call ask
// for them, and clears the code. False when the write must end.
bool start_write(Context& context, InvoiceState& invoice, bool kontrolaVazeb);
bool start_write(Context& context, CashState& cash, bool kontrolaVazeb);
bool start_write(Context& context, InternalState& internal, bool kontrolaVazeb);

// A refused write: reports the refusal, drops what the write changed unless the caller owns
// the transaction, ends the operation and returns false.
bool refuse_write(Context& context, InvoiceState& invoice, Int code, std::string_view text, Int row = -1);
// The same refusal for a stored invoice that the host must still find: `noveID` and `noveCislo`
// keep its id and number, and the end of the call already reports them.
bool refuse_write_naming(Context& context, InvoiceState& invoice, Int code, std::string_view text, Int id,
                         const Text& number);
bool refuse_write(Context& context, CashState& cash, Int code, std::string_view text, Int row = -1);
bool refuse_write(Context& context, InternalState& internal, Int code, std::string_view text, Int row = -1);

}  // namespace dilna
