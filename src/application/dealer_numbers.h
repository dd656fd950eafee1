#pragma once
// Dealer numbers per served brand, from the warehouses of the brand.
#include <map>
#include <string>

namespace dilna {

struct Context;
class app_serw;

struct DealerNumbers {
  std::map<int, std::string> by_brand;  // cDealer_<brand>
  // The brand's dealer number; empty for a brand that was not looked up.
  std::string cDealer(int brand) const;
};

void zjisti_dealerska_cisla(app_serw& app, Context& context);

}  // namespace dilna
