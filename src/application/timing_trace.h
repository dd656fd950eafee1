#pragma once
// The timing trace: marks with the clock reading, in the host's trace array and the file
// "casy.prg" in the program folder.
#include <string>
#include <utility>
#include <vector>

#include "base/decimal.h"

namespace dilna {

struct Context;

// The host's switch glZapisCasy and its array gaCas (seconds since midnight, message).
struct TimingTrace {
  bool glZapisCasy = false;
  std::vector<std::pair<Decimal, std::string>> gaCas;
};

// One mark, when the trace is on: the message, the seconds since the previous mark and since
// the first, each in six characters with two decimals.
void ZAPIS_CAS(Context& context, TimingTrace& trace, const std::string& message);

}  // namespace dilna
