#pragma once
// The host's exchange-rate service: the rate of a currency on a day.
#include <string_view>

#include "base/date.h"
#include "base/decimal.h"

namespace dilna {

struct ExchangeRate {
  int iVysledek = 0;  // 1: a rate was found
  Decimal kzy_3;      // the rate
};

class ExchangeRates {
 public:
  virtual ~ExchangeRates() = default;
  // The rate of the currency on the day; the empty date asks for the current rate.
  virtual ExchangeRate Kurzy_Listek(std::string_view currency_code, const Date& day) const = 0;
};

}  // namespace dilna
