#pragma once
// `kontrol_dph`: compares the VAT that the host states for the basic and the first reduced
// class with the VAT recomputed from the write's sums, and refuses the write when a stated
// amount lies outside a tolerance around the recomputed one. It corrects nothing and writes no
// table. The writers call it only under strict checks, for a tax document whose VAT mode is not
// free VAT (-2).
#include "accounting/foundation/document_state.h"
#include "accounting/foundation/vat_sums.h"

namespace dilna {

struct Context;

// The invoice copy: rounding by `_zp_zaok_dph`, a tolerance of 0.50, a message box of the
// refusal outside silent mode.
bool kontrol_dph(Context& context, InvoiceState& invoice, const VatWorkingValues& sums);
// The cash copy: rounding by the host's `idph_zaok`, tolerances of 0.50 or 1.50, no message box.
bool kontrol_dph(Context& context, CashState& cash, const VatWorkingValues& sums);

}  // namespace dilna
