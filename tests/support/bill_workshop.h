#pragma once
// A workshop for bill tests: the order workshop with its position table, the bill's tables
// and the general settings, and a builder that stores labour positions field by field.
#include <utility>
#include <vector>

#include "application/application_object.h"
#include "support/order_builder.h"

namespace dilna::testing {

// A labour position being built; store() appends it to aopozice.
class PositionBuilder {
 public:
  PositionBuilder(Table& table, const Text& czak, const Text& code);
  template <class T>
  PositionBuilder& set(const Field<T>& field, const std::type_identity_t<T>& value) {
    values_.emplace_back(std::string(field.name), Value(value));
    return *this;
  }
  Row store();

 private:
  Table& table_;
  std::vector<std::pair<std::string, Value>> values_;
};

struct BillWorkshop : OrderWorkshop {
  BillWorkshop();
  // A taxable order at 21 %, 12 % and 10 %.
  OrderBuilder taxable_order(const Text& czak);
  PositionBuilder position(const Text& czak, const Text& code) { return PositionBuilder(*positions, czak, code); }
  void setting(const Field<Int>& field, Int value) { app.oObecneNastaveni->set(field, value); }
  // The rows of the bill in their order.
  std::vector<Row> bill_rows();

  ApplicationObject app;
  Table* positions = nullptr;
};

}  // namespace dilna::testing
