#pragma once
// `poc_kont_hlav`: the header validation of a new invoice or cash document, after the input
// defaults and before anything is computed or written. The checks run in a fixed order and
// stop at the first refusal, which they report through the result properties with -1 in
// `radekchyby`, `noveID` and `noveCislo`. On the way they settle the accounting month
// `_dat_ucto` and a few header values still open. They write no table.
#include <string_view>

#include "accounting/foundation/document_state.h"

namespace dilna {

struct Context;
class DocumentNumbering;

// Result codes of the header validation.
namespace header_code {
inline constexpr Int closed_month = 7;             // the tax date lies in a closed month of "VYF"
inline constexpr Int no_tax_date = 8;              // a tax document without a tax date
inline constexpr Int closed_month_issue = 9;       // the issue date of a non-tax invoice lies in a closed month
inline constexpr Int no_tax_flag = 10;             // `_dan_udaj` missing under strict checks
inline constexpr Int unknown_tax_flag = 11;        // `_dan_udaj` is none of D, N, I
inline constexpr Int no_series = 12;               // `_cislo_fak` missing
inline constexpr Int series_refused = 13;          // the numbering refuses the series
inline constexpr Int no_application = 14;          // `_id_aplikace` missing
inline constexpr Int no_operation = 15;            // `_id_operace` missing
inline constexpr Int no_application_row = 16;      // code list 202 has no row of the application
inline constexpr Int no_receivable_kind = 17;      // code list 201 lacks the receivable kind
inline constexpr Int no_customer = 20;             // `_id_organ` missing
inline constexpr Int no_payment_method = 23;       // `_zp_platby` missing under strict checks
inline constexpr Int unknown_payment_method = 24;  // `_zp_platby` not in list 203; also an unknown VAT mode
inline constexpr Int unknown_vat_mode = 24;
inline constexpr Int no_issue_date = 25;
inline constexpr Int leasing_without_recipient = 29;
inline constexpr Int cash_no_date = 101;
inline constexpr Int cash_closed_month = 102;
inline constexpr Int cash_no_kind = 106;
inline constexpr Int cash_unknown_kind = 107;
inline constexpr Int cash_no_total = 110;
inline constexpr Int payment_invoice_missing = 150;
inline constexpr Int payment_not_confirmed = 151;
inline constexpr Int payment_not_non_tax = 152;
}  // namespace header_code

namespace header_text {
inline constexpr std::string_view unknown_vat_mode = "Neznámý příznak Druhu výpočtu DPH.";
inline constexpr std::string_view leasing_without_recipient =
    "U leasingové faktury je povinné vyplnit ID konečného příjmce.";
inline constexpr std::string_view payment_not_non_tax =
    "Pokladní doklad pro hotovostní úhradu musí být Nedaňového typu.";
inline constexpr std::string_view payment_not_confirmed =
    "Částka uhrady byla vyšší než částka faktury a nebylo potrzeno přepárování.";
inline constexpr std::string_view payment_question_title = "úhrada faktury";
inline constexpr std::string_view payment_question =
    "Částka úhrady je vyšší než neuhrazená částka faktury. Chcete přesto pokačovat?";
inline constexpr std::string_view cash_no_date = "Není vyplněno datum pokladního dokladu.";
inline constexpr std::string_view cash_closed_month =
    "Nelze zapsat pokladní doklad do uzavřeného účetního měsíce s tímto Datumem.";
inline constexpr std::string_view cash_no_application = "Není vyplněno ID volající aplikace.";
inline constexpr std::string_view cash_no_operation = "Není vyplněno ID operace z volající Aplikace.";
inline constexpr std::string_view cash_no_kind = "Není vyplněn Druh pokladního dokladu. V=výdajový, P=příjmový.";
inline constexpr std::string_view cash_unknown_kind =
    "Není vyplněn korektní Druh pokladního dokladu. V=výdajový, P=příjmový.";
inline constexpr std::string_view cash_no_total = "Není vyplněna Celková částka pokladního dokladu.";
inline constexpr std::string_view cash_no_tax_flag = "Není vyplněna příznak daňového údaje.";
}  // namespace header_text

// The invoice copy. `numbering` is the writer's numbering object, kept for the whole write; the
// series is only tested, no number is taken.
bool poc_kont_hlav(Context& context, InvoiceState& invoice, DocumentNumbering& numbering);
// The cash copy. A cash payment larger than the invoice's unpaid rest asks the user, silent
// mode or not.
bool poc_kont_hlav(Context& context, CashState& cash);

// Whether a VAT mode `_druh_vyp_dph` is one the writers know: -2, -1, 0, 1, 5 or 6.
bool known_vat_mode(Int mode);

}  // namespace dilna
