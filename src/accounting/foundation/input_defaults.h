#pragma once
// `pocat_kontrol`: the first step of every write of an invoice or a cash document. It gives
// each input the host left missing its default, brings a few into their allowed range, resets
// `kodchyby` and `noveID`, and works out the invoice's derived switches. It refuses nothing on
// account of an input's value; that is the header validation's job.
#include "accounting/foundation/document_state.h"

namespace dilna {

struct Context;

// The invoice copy. Every default is applied first; then false with code 99 when one of the
// tables the writer needs is not open. Reads code list 205 for `_ucto_typ` and `_ucto_plat`.
bool pocat_kontrol(Context& context, InvoiceState& invoice);
// The cash copy: defaults only; always true.
bool pocat_kontrol(Context& context, CashState& cash);

// The rounding kinds of a document's total (`_zaok`), which the strict checks hold the stated
// total against.
namespace total_rounding {
inline constexpr Int hellers = 0;       // to the heller
inline constexpr Int ten_hellers = 1;   // to ten hellers
inline constexpr Int crowns = 2;        // to the crown
inline constexpr Int ten_crowns = 3;    // to ten crowns
inline constexpr Int crowns_too = 4;    // checked as crowns
inline constexpr Int five_hellers = 5;  // the stated breakdown within five hellers, the total as ten hellers
}  // namespace total_rounding

// A missing rounding kind is to the heller; one above the last kind is to the crown. Negative
// kinds stay, and no tolerance applies to them.
void default_total_rounding(std::optional<Int>& zaok);

// The invoice's protocol file: with `_protokol` above 0 and a name shorter than 3 characters,
// "NuvelLibsF.txt" in the host's system service folder. The write and the reopening tests share it.
void default_protocol_file(const Context& context, InvoiceInputs& in);

// The texts of the invoice copy's refusals.
namespace input_defaults_text {
inline constexpr std::string_view tables_missing = "Nejsou otevřeny všechny soubory";
inline constexpr std::string_view no_second_reduced_rate = "Chybí parametr zvlaštní snížené sazby";
}  // namespace input_defaults_text

}  // namespace dilna
