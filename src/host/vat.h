#pragma once
// The VAT calculator: the VAT of an amount at a rate, by one of the calculation methods,
// rounded by one of the rounding methods to a number of decimals. The formulas and their
// reasons are written down in docs/vat.md.
#include "base/decimal.h"

namespace dilna {

// Calculation methods, by the numbers that settings and documents store.
namespace vat_method {
inline constexpr int from_net = 1;            // VAT of an amount without VAT
inline constexpr int coefficient = 2;         // VAT in an amount with VAT, by the coefficient to 4 decimals
inline constexpr int none = 3;                // no VAT is computed
inline constexpr int through_base = 4;        // VAT in an amount with VAT, as the amount less its base
inline constexpr int czech_coefficient = 5;   // coefficient to 4 decimals
inline constexpr int slovak_coefficient = 6;  // coefficient not rounded
}  // namespace vat_method

// Rounding methods, by the numbers that settings and documents store. The sign of the
// amount never changes the result's size: a negative amount gets the negated VAT of its
// positive twin, so "up" and "down" are away from and toward zero.
namespace vat_rounding {
inline constexpr int up = 1;
inline constexpr int none = 2;
inline constexpr int down = 3;
inline constexpr int arithmetic = 4;
}  // namespace vat_rounding

// Decimals run from -1 to 2; -1 rounds to halves of the currency unit (0.50).
inline constexpr int vat_decimals_halves = -1;

class cdph {
 public:
  // The VAT of `amount` at `rate` percent. A method, rounding or number of decimals outside
  // the ranges above is a caller's fault and raises an Error.
  Decimal dph(const Decimal& amount, const Decimal& rate, int method = vat_method::from_net,
              int rounding = vat_rounding::arithmetic, int decimals = 2) const;

  // The coefficient rate / (100 + rate), rounded to 4 decimals half away from zero.
  static Decimal coefficient(const Decimal& rate);
};

}  // namespace dilna
