#pragma once
// The host's display of amounts in a second currency (op_knm2e): switched on or off, with the
// caption of its rate and the text of an amount in that currency.
#include "base/decimal.h"
#include "base/text.h"

namespace dilna {

class SecondCurrencyService {
 public:
  virtual ~SecondCurrencyService() = default;
  virtual int n_Stav() const = 0;                     // 1: switched on
  virtual Text napis(int line) const = 0;             // the display's caption line (its _napis)
  virtual Text y2c(const Decimal& amount) const = 0;  // an amount as printable text in the second currency
};

}  // namespace dilna
