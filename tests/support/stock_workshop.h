#pragma once
// A bill workshop with its stock: warehouses, stock cards, reservations and
// purchase-order lines on real tables, and builders that store them field by field.
#include <string>
#include <vector>

#include "schema/stock.h"
#include "schema/stock_orders.h"
#include "support/bill_workshop.h"

namespace dilna::testing {

struct StockWorkshop : BillWorkshop {
  StockWorkshop();
  // An issue of `quantity` units of a part, priced for the order itself, at VAT type 1.
  RowBuilder issue(const Text& czak, Int id, Int warehouse, const Text& part, const char* quantity,
                   const char* net_price, const char* base_price, const char* discount = "0");
  RowBuilder reservation(const Text& czak, Int id, const Text& part, const char* quantity, const char* price);
  RowBuilder order_line(const Text& czak, Int id, const Text& part, const char* quantity, const char* price);
  void warehouse(Int id, const Text& name);

  Table* warehouses = nullptr;
  Table* cards = nullptr;
  Table* reservations = nullptr;
  Table* order_lines = nullptr;
  Table* type6_order_lines = nullptr;
};

}  // namespace dilna::testing
