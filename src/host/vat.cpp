#include "host/vat.h"

#include <string>

#include "base/error.h"

namespace dilna {
namespace {

const Decimal hundred{100};

// The amount is taken to 4 decimals before any method, so that a long computed amount and
// its stored twin give the same VAT.
Decimal working_amount(const Decimal& amount) { return amount.abs().rounded(4, Rounding::half_away_from_zero); }

Decimal unrounded_vat(const Decimal& amount, const Decimal& rate, int method) {
  switch (method) {
    case vat_method::from_net:
      return amount * rate / hundred;
    case vat_method::coefficient:
    case vat_method::czech_coefficient:
      return amount * cdph::coefficient(rate);
    case vat_method::slovak_coefficient:
      return amount * rate / (hundred + rate);
    case vat_method::through_base:
      // The base is what a net price of this gross amount would be, in hundredths; the VAT
      // is the rest, so base and VAT always add up to the gross amount.
      return amount - (amount * hundred / (hundred + rate)).money();
    default:
      fail(error_number::general, "Neznámý způsob výpočtu DPH: " + std::to_string(method));
  }
}

Decimal rounded_vat(const Decimal& vat, int rounding, int decimals) {
  Rounding rule = Rounding::half_away_from_zero;
  switch (rounding) {
    case vat_rounding::none:
      return vat;
    case vat_rounding::up:
      rule = Rounding::away_from_zero;
      break;
    case vat_rounding::down:
      rule = Rounding::toward_zero;
      break;
    case vat_rounding::arithmetic:
      break;
    default:
      fail(error_number::general, "Neznámý způsob zaokrouhlení DPH: " + std::to_string(rounding));
  }
  if (decimals == vat_decimals_halves) return (vat * Decimal{2}).rounded(0, rule) / Decimal{2};
  return vat.rounded(decimals, rule);
}

}  // namespace

Decimal cdph::coefficient(const Decimal& rate) {
  return (rate / (hundred + rate)).rounded(4, Rounding::half_away_from_zero);
}

Decimal cdph::dph(const Decimal& amount, const Decimal& rate, int method, int rounding, int decimals) const {
  if (decimals < vat_decimals_halves || decimals > 2)
    fail(error_number::general, "Nepřípustný počet desetinných míst DPH: " + std::to_string(decimals));
  if (rounding < vat_rounding::up || rounding > vat_rounding::arithmetic)
    fail(error_number::general, "Neznámý způsob zaokrouhlení DPH: " + std::to_string(rounding));
  if (method == vat_method::none) return Decimal{};
  const Decimal vat = rounded_vat(unrounded_vat(working_amount(amount), rate, method), rounding, decimals);
  return amount.is_negative() ? -vat : vat;
}

}  // namespace dilna
