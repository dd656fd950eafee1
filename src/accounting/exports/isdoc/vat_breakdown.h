#pragma once
// `_dopocet_fa`: rebuilds the VAT breakdown in the headers of stored issued invoices from their
// rows, for the host.
#include <optional>
#include <string_view>
#include <variant>

#include "accounting/foundation/document_state.h"

namespace dilna {

struct Context;

namespace vat_breakdown_text {
inline constexpr std::string_view no_document = "není zadán doklad";
inline constexpr std::string_view headers_not_opened = "Nepodařilo se otevřít soubor hlaviček faktur";
inline constexpr std::string_view rows_not_opened = "Nepodařilo se otevřít soubor řádků faktur";
inline constexpr std::string_view not_found = "doklad nenalezen v evidenci faktur";
}  // namespace vat_breakdown_text

// The invoice by id, or every invoice of that number (compared trimmed and whole). True when at
// least one header was rewritten and stored; `_warning` names what went wrong otherwise. The
// sums of the last invoice stay in `_dph_zak_z` .. `_dph_bez_z`.
bool _dopocet_fa(Context& context, InvoiceState& invoice, const std::optional<std::variant<Int, Text>>& Par_doklad);

}  // namespace dilna
