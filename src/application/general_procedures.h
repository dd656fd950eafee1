#pragma once
// The general workshop procedures: price rounding, the hourly rates of a labour position and
// the chain of substitute parts.
#include <optional>
#include <string>
#include <vector>

#include "base/decimal.h"
#include "base/value.h"

namespace dilna {

struct Context;
class Row;
class Table;

// Price rounding of the settings row `nastav`: direction 3 rounds away from zero and 4
// towards zero (both to 0, 1 or 2 decimals, after rounding to 2 first); any other direction
// rounds half away from zero to the row's decimals.
Decimal OKRC(const Row& settings, const Decimal& amount);

struct HourlyRates {
  Decimal bhodc;
  Decimal bhodm;
};
// The two hourly rates of a labour position for a variant code: its own for rate type 99,
// else those of the first rate row of its type whose list holds the code on the
// two-character grid. A search leaves `rate_types` in the order PROFESE.
HourlyRates HOD_SAZBA(const Row& position, Table& rate_types, const std::string& variant);

struct SubstitutePart {
  std::string part;
  int level = 0;  // 0 the part asked for, above 0 its successors, below 0 its predecessors
};
struct Substitutes {
  int count = 0;  // related parts found; -1 when the substitution table did not open
  std::vector<SubstitutePart> list;
  std::string last;  // the newest part of the forward chain
};
// The chain of substitute parts of a part, both ways, from "SKLADY\SNAHRADY" below the data root.
// A table that does not open goes to the host's error handling (goApp's ierror, cleared
// first) and gives the count -1.
Substitutes POCET_NAHRAD(Context& context, const std::string& part);

// First character in capitals, the rest small.
std::string FPROPER(std::string_view text);

}  // namespace dilna
