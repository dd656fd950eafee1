#pragma once
// Cash rounding of the final price: the five rounding modes, the choice of a mode for an order,
// and the VAT contained in the rounding, which the class totals take so that the rounding row of
// the documents can carry VAT.
#include <optional>

#include "base/decimal.h"
#include "job_order/state/job_order.h"
#include "tables/row.h"

namespace dilna {

// Rounding modes as settings and orders store them.
namespace rounding_mode {
inline constexpr int tenths = 1;
inline constexpr int halves = 2;
inline constexpr int units = 3;
inline constexpr int cents = 4;
inline constexpr int twentieths = 5;
}  // namespace rounding_mode

// Pure: an amount rounded by a mode. A mode outside 1 to 5 rounds to cents, so that a damaged
// setting still gives a price.
Decimal round_cash(const Decimal& amount, int mode);

// Pure: the mode an invoiced order without a stored mode was rounded by, inferred from its
// stored final price. A negative price is judged by its magnitude like a positive one.
int inferred_mode(const Decimal& amount, const Decimal& stored_price);

// The rounding of the loaded order's amounts in one pass over its totals: the order's stored
// row, which says whether and how it was billed, is read once for every amount of the pass.
class OrderRounding {
 public:
  explicit OrderRounding(JobOrder& order);
  // With the order's stored row as the caller has read it.
  OrderRounding(JobOrder& order, std::optional<Row> stored);
  // The mode for an amount, kept in zak_zaokr.
  int mode(const Decimal& amount);
  // The amount rounded by its mode.
  Decimal operator()(const Decimal& amount);

 private:
  int chosen_mode(const Decimal& amount) const;

  JobOrder& order_;
  std::optional<Row> stored_;  // none when aozak is not open or lacks the order
};

// The mode for an amount of the loaded order (zpusob_zaokrouhleni); kept in zak_zaokr.
int zpusob_zaokrouhleni(JobOrder& order, const Decimal& amount);
// The amount rounded by `mode`, or by the order's mode when none (or 0) is given (zaokr50).
Decimal zaokr50(JobOrder& order, const Decimal& amount, std::optional<int> mode = {});

// Moves the VAT contained in the rounding into class 1 or 2 of the final totals
// (rekapitu_zaokrouhleni); Czech variant only.
void rekapitu_zaokrouhleni(JobOrder& order);

}  // namespace dilna
