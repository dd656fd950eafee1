#pragma once
// `zmenazakaznika` of the invoice: the customer of a stored invoice replaced by another from the
// host's customer card. It tests nothing of the invoice's state; the reopening tests are the gate.
#include <optional>

#include "accounting/foundation/document_state.h"

namespace dilna {

struct Context;

// True when the customer was replaced and stored; code 2 for a missing invoice or customer (a
// customer id of 1 or less is none), 99 when the change could not be stored, 91 when the tables
// do not open. `errmsg` receives a refusal's text.
bool zmenazakaznika(Context& context, InvoiceState& invoice, std::optional<Int> id_doklad,
                    std::optional<Int> id_new_organ, Text& errmsg, std::optional<Int> kontrolaVazeb = {});

// The cash document's copy: the customer of a stored cash document (`fi_plat`, "POK") with its
// numbers, name, main address and legal form; no registration or postal address. A refusal is
// also shown in a message box unless the object is silent; `errmsg` is not used. The end of
// the operation commits the change.
bool zmenazakaznika(Context& context, CashState& cash, std::optional<Int> id_doklad, std::optional<Int> id_new_organ,
                    std::optional<Int> errmsg = {}, std::optional<Int> kontrolaVazeb = {});

}  // namespace dilna
