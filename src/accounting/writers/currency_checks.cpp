// The currency and stated-total checks that the invoice and the cash writer share.
#include "accounting/writers/currency_checks.h"

#include <fmt/format.h>

#include "accounting/writers/missing_values.h"
#include "accounting/writers/total_tolerances.h"
#include "base/text.h"
#include "host/texts.h"
#include "schema/code_lists.h"
#include "tables/table.h"

namespace dilna {
namespace {

// Decides whether a document is in a foreign currency and tests its currency and totals. The
// answer of is_foreign_currency is meant to be passed on as `foreign` to check_stated_total, and
// check_listed_currency presumes a document that got true. DocumentCurrency is passed by value but
// holds references, so changes made here land in the caller's inputs. Each check returns an empty
// optional when it passes, else a code and a text.
bool given(const std::optional<Text>& t) { return t && !text::trim(*t).empty(); }

}  // namespace

bool is_foreign_currency(DocumentCurrency c, HomeCurrencyInputs inputs) {
  // A zero rate or zero units count as not given: a code with rate 25 and units 0 makes a home
  // document.
  const bool foreign = given(c._mena) && c._kurz && !c._kurz->is_zero() && c._jednotka && *c._jednotka != 0;
  if (foreign) return true;
  const bool clear = inputs == HomeCurrencyInputs::cleared;
  // Either mode leaves all three inputs holding a value. Code, rate 0 and units 1 stay as they are
  // under `defaulted` but are wiped under `cleared`.
  if (clear || !c._mena) c._mena = Text{};
  if (clear || !c._kurz) c._kurz = Decimal{};
  if (clear || !c._jednotka) c._jednotka = 0;
  return false;
}

std::optional<CurrencyRefusal> check_listed_currency(const Table* currencies, DocumentCurrency c, const Texts& texts) {
  // The code must not be blank here, since every list entry begins with an empty text and the
  // first row would match.
  const Text code = text::upper(text::trim(c._mena.value_or(Text{})));
  std::optional<Row> currency;
  if (currencies != nullptr)
    for (const Row& row : currencies->all())
      if (text::starts_with(text::upper(text::trim(row[csmeny_f::me_kod])), code)) {
        currency = row;
        break;
      }
  if (!currency) return CurrencyRefusal{currency_code::unknown, texts.PS("NUV36") + code + texts.PS("NUV37")};
  const Int units = (*currency)[csmeny_f::me_jedn];
  const Int stated = c._jednotka.value_or(0);
  if (units == stated) return std::nullopt;
  return CurrencyRefusal{currency_code::units_differ,
                         fmt::format("{}{}{}{}{}{}{}", texts.PS("NUV40"), code, texts.PS("NUV41"), stated,
                                     texts.PS("NUV42"), units, texts.PS("NUV43"))};
}

namespace {

bool breakdown_refused(const TotalTolerance& t, const Decimal& stated, const Decimal& total) {
  const Decimal tolerance = Decimal::from_text(t.breakdown_tolerance);
  switch (t.breakdown_test) {
    case BreakdownTest::money_differs:
      return stated.money() != total.money();
    case BreakdownTest::at_least:
      // The two tests part only at the limit itself: a difference equal to the tolerance is
      // refused here and accepted by `above`.
      return (stated - total).abs() >= tolerance;
    case BreakdownTest::above:
      return (stated - total).abs() > tolerance;
  }
  return false;
}

}  // namespace

std::optional<CurrencyRefusal> check_stated_total(const SharedDocumentInputs& in, DocumentCurrency c, bool foreign,
                                                  const Texts& texts) {
  const Decimal stated = or_zero(in._dph_zak_d) + or_zero(in._dph_sni_d) + or_zero(in._dph_zak_z) +
                         or_zero(in._dph_sni_z) + or_zero(in._dph_zvl_d) + or_zero(in._dph_zvl_z) +
                         or_zero(in._dph_bez_z);
  const Decimal total = or_zero(in._cast_cel);
  // A rounding kind without a tolerance entry skips the breakdown test.
  if (const TotalTolerance* t = total_tolerance(in._zaok); t && breakdown_refused(*t, stated, total))
    return CurrencyRefusal{t->breakdown.code, texts.PS(t->breakdown.key)};
  if (!c._cast_kc_z) {
    if (foreign) return CurrencyRefusal{currency_code::total_missing, texts.PS("NUV48")};
    c._cast_kc_z = Decimal{};
  } else if (foreign) {
    c._cast_kc_z = c._cast_kc_z->money();
  }
  return std::nullopt;
}

}  // namespace dilna
