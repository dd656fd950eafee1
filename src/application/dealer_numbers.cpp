// Dealer numbers per served brand: the last warehouse of the brand that has one.
#include "application/dealer_numbers.h"

#include "application/app_paths.h"
#include "application/app_serw.h"
#include "application/table_closer.h"
#include "base/text.h"
#include "host/context.h"
#include "schema/settings.h"
#include "schema/warehouses.h"
#include "tables/table.h"

namespace dilna {
namespace {

constexpr const char* warehouses_path = "sklady\\sklady.dbf";
const std::string no_dealer_number(10, ' ');

}  // namespace

std::string DealerNumbers::cDealer(int brand) const {
  auto it = by_brand.find(brand);
  return it == by_brand.end() ? std::string() : it->second;
}

void zjisti_dealerska_cisla(app_serw& app, Context& context) {
  TableCloser tables(*context.data);
  Table* warehouses = nullptr;
  try {
    warehouses = &tables.use(sklady::table.name, real_path_below(context, context.goTC.cfn_dataroot, warehouses_path));
  } catch (const dilna::Error&) {
    // Without the warehouses every brand has no dealer number; nobody is told.
  }
  for (const std::string& listed : served_brands(context)) {
    const std::optional<int> brand = listed_brand(listed);
    if (!brand) continue;
    std::string& number = app.dealers.by_brand[*brand];
    number = no_dealer_number;
    if (warehouses == nullptr) continue;
    app.step(context, "zjisti_dealerska_cisla", [&] {
      for (const Row& row : warehouses->find(sklady::ZNACKA_ID, Int{*brand})) {
        const std::string dealer = text::trim(row[sklady::jwsklm]);
        if (!dealer.empty()) number = dealer;
      }
    });
  }
}

}  // namespace dilna
