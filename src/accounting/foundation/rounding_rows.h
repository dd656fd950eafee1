#pragma once
// VAT-rounding rows: after a document's rows are written, each rate group whose stated VAT
// differs from the sum of its rows' VAT gets one row under the reserved number 999999 that
// carries the difference as VAT on a zero base, so that the rows add up to the stated VAT.
// `_zapis_zaok_dphsni` handles the reduced and second reduced rate, `_zapis_zaok_dphzak` the
// basic rate. The rows go into the write's buffered rows table and are committed or dropped
// with it.
#include <string_view>

#include "accounting/foundation/document_state.h"

namespace dilna {

struct Context;
class Row;

namespace rounding_text {
inline constexpr std::string_view reduced_failed =
    "Nepodařilo se založit nový doklad, chyba zápisu zaokrouhlení sníž.DPH";
inline constexpr std::string_view second_reduced_failed =
    "Nepodařilo se založit nový doklad, chyba zápisu zaokrouhlení zvl.DPH";
inline constexpr std::string_view basic_failed = "Nepodařilo se založit nový doklad";
}  // namespace rounding_text
inline constexpr Int rounding_row_failed = 96;

// The cash copies: rows of `fi_polo` of the document `noveID`; false with code 96 when a
// written row does not read back.
bool _zapis_zaok_dphsni(Context& context, CashState& cash);
bool _zapis_zaok_dphzak(Context& context, CashState& cash);
// The invoice copies: rows of `fi_radky` of the invoice `noveID`, whose header is `header`.
void _zapis_zaok_dphsni(Context& context, InvoiceState& invoice, const Row& header);
void _zapis_zaok_dphzak(Context& context, InvoiceState& invoice, const Row& header);

}  // namespace dilna
