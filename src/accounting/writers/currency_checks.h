#pragma once
// The currency of a document and, under strict checks, its stated total against its stated VAT
// breakdown: one set of rules that the invoice writer and the cash writer both apply before
// anything is written.
#include <optional>
#include <string>

#include "accounting/foundation/document_state.h"
#include "base/decimal.h"

namespace dilna {

class Table;
class Texts;

// A document's currency inputs, by reference: the checks clear a home document's and round a
// foreign document's total in the currency to the heller.
struct DocumentCurrency {
  std::optional<Text>& _mena;          // currency code
  std::optional<Decimal>& _kurz;       // exchange rate
  std::optional<Int>& _jednotka;       // currency units the rate refers to
  std::optional<Decimal>& _cast_kc_z;  // total in the currency
};

namespace currency_code {
inline constexpr Int unknown = 31;        // strict checks: the currency is not in the list
inline constexpr Int units_differ = 34;   // strict checks: the units are not the currency's
inline constexpr Int total_missing = 35;  // strict checks: a foreign document without its total
}  // namespace currency_code

struct CurrencyRefusal {
  Int code = 0;
  std::string text;
};

// What a home-currency document leaves of its currency inputs, which the host reads back: the
// cash document clears them and writes its header from them; the invoice only gives a missing
// one its empty value and keeps what the caller gave (a rate of 0 with its code and units).
enum class HomeCurrencyInputs { cleared, defaulted };

// True for a foreign-currency document: code, rate and units all given.
bool is_foreign_currency(DocumentCurrency currency, HomeCurrencyInputs inputs);

// Strict checks of a foreign document: its currency is a row of `currencies` (`csmeny_f`; none
// when null) whose code begins with the given one, and that row has the same units.
std::optional<CurrencyRefusal> check_listed_currency(const Table* currencies, DocumentCurrency currency,
                                                     const Texts& texts);

// Strict checks of the stated figures: the stated breakdown gives `_cast_cel` within the
// tolerance of the rounding kind `_zaok` (`total_tolerances`), and a foreign document states its
// total in the currency (35). A home document without one gets 0.
std::optional<CurrencyRefusal> check_stated_total(const SharedDocumentInputs& in, DocumentCurrency currency,
                                                  bool foreign, const Texts& texts);

}  // namespace dilna
