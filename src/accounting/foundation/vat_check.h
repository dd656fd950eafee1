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

// Result codes of the check: the class whose stated VAT is refused and the rounding it was
// recomputed under. The invoice's coefficient modes refuse either class with 74, the cash
// document's with 73 or 77.
namespace vat_check_code {
inline constexpr Int basic_rounded_up = 73;
inline constexpr Int basic_not_rounded = 74;
inline constexpr Int basic_rounded_down = 75;
inline constexpr Int basic_rounded_arithmetically = 76;
inline constexpr Int reduced_rounded_up = 77;
inline constexpr Int reduced_not_rounded = 78;
inline constexpr Int reduced_rounded_down = 79;
inline constexpr Int reduced_rounded_arithmetically = 80;
}  // namespace vat_check_code

// The invoice copy: rounding by `_zp_zaok_dph`, a tolerance of 0.50, a message box of the
// refusal outside silent mode.
bool kontrol_dph(Context& context, InvoiceState& invoice, const VatWorkingValues& sums);
// The cash copy: rounding by the host's `idph_zaok`, tolerances of 0.50 or 1.50, no message box.
bool kontrol_dph(Context& context, CashState& cash, const VatWorkingValues& sums);

}  // namespace dilna
