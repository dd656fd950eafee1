#pragma once
// A workshop for bill tests: the order workshop with its positions and texts, the bill's tables
// and the general settings, and labour positions stored field by field.
#include <vector>

#include "application/application_object.h"
#include "support/order_builder.h"

namespace dilna::testing {

struct BillWorkshop : OrderWorkshop {
  BillWorkshop();
  // A taxable order at 21 %, 12 % and 10 %.
  RowBuilder taxable_order(const Text& czak);
  // A labour position of the order, with its code, VAT type 1, to be stored into aopozice.
  RowBuilder position(const Text& czak, const Text& code);
  void setting(const Field<Int>& field, Int value) { app.oObecneNastaveni->set(field, value); }
  // The rows of the bill in their order.
  std::vector<Row> bill_rows();

  ApplicationObject app;
  Table* positions = nullptr;
  Table* texts = nullptr;
};

}  // namespace dilna::testing
