#pragma once
// Result codes of the document objects and the accounting queries: what `kodchyby` holds after
// an operation. 0 is success; every refusal has its name here.
#include <string_view>

#include "base/value.h"

namespace dilna {

namespace result_code {
inline constexpr Int ok = 0;
inline constexpr Int no_selection = -1;             // no open selection cursor was named
inline constexpr Int closed_month = 7;              // the document lies in a closed accounting month
inline constexpr Int tables_not_opened = 91;        // the operation's tables could not be opened
inline constexpr Int closed_vat_period = 93;        // the posting lies in a closed VAT period
inline constexpr Int not_stored = 99;               // a commit or a number failed, or a setting is missing
inline constexpr Int ident_kind = 99;               // a debt query's customer is not of the kind its type names
inline constexpr Int argument_types = 201;          // an argument is of the wrong kind
inline constexpr Int argument_values = 202;         // an argument is empty or out of range
inline constexpr Int not_found = 205;               // the invoice or the deposit does not exist
inline constexpr Int advance_not_moved = 207;       // the moved deposit rows could not be stored
inline constexpr Int rows_table_not_opened = 1001;  // the invoice rows could not be opened
}  // namespace result_code

// The system's own texts of these refusals, as the host shows them.
namespace result_text {
inline constexpr std::string_view tables_not_opened = "Nepodařilo se otevření tabulek.";
inline constexpr std::string_view file_open_failed = "Chyba otevření souboru ";
inline constexpr std::string_view tables_missing = "Nejsou otevřeny všechny soubory";
inline constexpr std::string_view not_stored = "Doklad se nepodařilo uložit.";
inline constexpr std::string_view type_mismatch = "Nesoulad předaných datových typů.";
inline constexpr std::string_view value_mismatch = "Nesoulad předaných hodnot.";
inline constexpr std::string_view invoice_not_found = "Faktura nebyla nalezena.";
inline constexpr std::string_view deposit_not_found = "Záloha nebyla nalezena.";
inline constexpr std::string_view advance_not_moved = "Změna záloha se nepodařila.";
inline constexpr std::string_view no_selection = "Chybi select";
inline constexpr std::string_view advance_box_title = "Exchange zálohy";
}  // namespace result_text

}  // namespace dilna
