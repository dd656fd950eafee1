#pragma once
// The currencies: the home currency of the national variant and, when the general settings
// ask for them, every foreign currency of the currency list that has a rate.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "application/record.h"
#include "base/date.h"
#include "base/decimal.h"

namespace dilna {

struct Context;
class app_serw;

struct Currencies {
  Record oVlastni;            // the home currency
  std::vector<Record> aMena;  // the home currency first
  int iPocetMen = 0;
  int iIndexMeny = 1;
  // The record of a currency code (the member o<CODE>); null when not loaded.
  const Record* find(std::string_view code) const;
};

// Replaces oMeny. A code and a rate given together force that rate for that currency.
void nacti_meny(app_serw& app, Context& context, std::optional<Date> date = {}, std::optional<std::string> code = {},
                std::optional<Decimal> rate = {});

}  // namespace dilna
