#pragma once
// A busy day's worth of open orders for the sample company, made by `dilna-host init DIR
// --orders N`: varied (invoice and cash, discounts, deposits, about thirty lines each, across the
// sample's customers and vehicles) and reproducible, the same N giving the same orders on every
// run and machine.
#include <cstdint>

#include "devhost/layout.h"

namespace dilna::devhost {

// A small generator of our own (splitmix64): the standard distributions differ between
// libraries, so nothing here draws through them.
class SeededRandom {
 public:
  explicit SeededRandom(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next();
  // A whole number from 0 to `bound` - 1; `bound` above 0.
  int below(int bound);
  // True in `percent` cases of a hundred.
  bool chance(int percent) { return below(100) < percent; }

 private:
  std::uint64_t state_;
};

// The number of the `n`-th added order (from 1): they follow the sample's own orders.
std::string busy_order_number(int n);

// Adds `count` open orders, with their stock cards and paid deposits, to the installation at
// `layout.root`, which holds the sample company and its documents.
void add_busy_orders(const InstallationLayout& layout, int count);

}  // namespace dilna::devhost
