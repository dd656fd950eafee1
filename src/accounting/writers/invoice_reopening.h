#pragma once
// `test_otevreni` of the invoice: may the stored invoice of a number be opened for change, and
// with `otevri_fak`, open it (un-posted, marked `storno_dr` 99) in one transaction.
#include <optional>

#include "accounting/foundation/document_state.h"
#include "accounting/writers/invoice_reload.h"

namespace dilna {

struct Context;

// True when the invoice may be opened (and, when asked, has been). Refusals: 2 not found, 5
// paid (under strict checks), 3 posted and not to be un-posted or written in a closed month,
// 7 posted in a closed month, 93 a closed VAT period, 99 not stored, 91 tables not open;
// -1 without a number. The found header's values are left in the inputs, the writer's inputs
// and `loaded`, as a reload leaves them.
bool test_otevreni(Context& context, InvoiceState& invoice, InvoiceWriterInputs& extra, ReloadedInvoice& loaded,
                   std::optional<Text> Xcis_fak, bool otevri_fak = false);

// `test_open_vyf`: the same rules, always strict and changing nothing, for every invoice number
// (`cis_fak`) of the caller's cursor `par_select`, whose verdict columns `stav`, `stav_kod` and
// `stav_txt` are added when missing. Row codes: 2, 5, 3 as above, 4 posted in a closed month,
// 7 written in a closed month, 93 its journal in a closed VAT period. True when every row passed;
// the object's results describe the last refused row, else the last one. A registration number
// or a customer id must be given.
bool test_open_vyf(Context& context, InvoiceState& invoice, const std::optional<Text>& par_ico,
                   std::optional<Int> par_idz, const std::optional<Text>& par_select);

}  // namespace dilna
