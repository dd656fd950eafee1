#pragma once
// A small stand-in workshop for job-order tests: the order tables on real SQLite tables, cards
// held in memory, and a builder that stores rows field by field.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "host/cards.h"
#include "host/vehicle_module.h"
#include "schema/job_orders.h"
#include "support/test_host.h"
#include "tables/connections.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna::testing {

class MemoryCards final : public CustomerCards {
 public:
  std::map<Int, CustomerCard> cards;
  CustomerCard Zakaznik_Karta(Int id, int, std::optional<int>, DataSession*) override {
    auto it = cards.find(id);
    return it == cards.end() ? CustomerCard{} : it->second;
  }
};

class MemoryVehicles final : public VehicleModule {
 public:
  std::map<Int, VehicleCard> cards;
  std::optional<VehicleCard> call_frm(Int v_id) override {
    auto it = cards.find(v_id);
    if (it == cards.end()) return std::nullopt;
    return it->second;
  }
};

// A row being built field by field; store() appends it to its table.
class RowBuilder {
 public:
  explicit RowBuilder(Table& table) : table_(table) {}
  template <class T>
  RowBuilder& set(const Field<T>& field, const std::type_identity_t<T>& value) {
    values_.emplace_back(std::string(field.name), Value(value));
    return *this;
  }
  Row store();

 private:
  Table& table_;
  std::vector<std::pair<std::string, Value>> values_;
};

// The workshop: aozak, its archive, variants, extra values and the stock movements in one
// installation.
struct OrderWorkshop {
  OrderWorkshop();
  // An order row with its number.
  RowBuilder order(const Text& czak) { return std::move(RowBuilder(*aozak).set(aozak::czak, czak)); }
  Table& variant(const Text& kind, const Text& variant, const Text& name);

  TestHost host;
  Connections connections;
  DataSession session{connections};
  MemoryCards cards;
  MemoryVehicles vehicles;
  Table* aozak = nullptr;
  Table* archive = nullptr;
  Table* vzk = nullptr;
  Table* values = nullptr;
  Table* movements = nullptr;
};

}  // namespace dilna::testing
