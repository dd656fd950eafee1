#pragma once
// The lines of a stored open order as the workshop's order form stores them: a labour position
// at its hours and rate, and a part issued from a warehouse against its stock card.
#include <string_view>

#include "base/value.h"

namespace dilna {
class Table;
}

namespace dilna::devhost {

// Amounts are decimal texts, as the sample's tables write them.
struct Labour {
  std::string_view code, text, hours, rate, discount;  // discount in percent
};

// Appends the labour position to `positions` (aopozice) at the basic rate, worked by mechanic
// 101; its price is hours x rate less the discount.
void append_labour(Table& positions, std::string_view czak, const Labour& line);

struct Part {
  Int warehouse;
  std::string_view part, name, unit, quantity, price, discount, purchase, package;  // discount in percent
};

// Appends the issue of `line.quantity` of the part to `movements` (skarty) against the stock
// card `stock_card`, at the basic rate; `id` 0 takes the table's next id.
void append_part(Table& movements, std::string_view czak, Int id, Int stock_card, const Part& line);

}  // namespace dilna::devhost
