#pragma once
// `test_otevreni` of the invoice: may the stored invoice of a number be opened for change, and
// with `otevri_fak`, open it (un-posted, marked `storno_dr` 99) in one transaction.
#include <optional>

#include "accounting/foundation/document_state.h"

namespace dilna {

struct Context;

// True when the invoice may be opened (and, when asked, has been). Refusals: 2 not found, 5
// paid (under strict checks), 3 posted and not to be un-posted or written in a closed month,
// 7 posted in a closed month, 93 a closed VAT period, 99 not stored, 91 tables not open;
// -1 without a number.
bool test_otevreni(Context& context, InvoiceState& invoice, std::optional<Text> Xcis_fak, bool otevri_fak = false);

}  // namespace dilna
