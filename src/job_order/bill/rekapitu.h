#pragma once
// The recapitulation of a job order (the object's rekapitu): one run that recomputes the order from its
// tables into the popup list, the bill and the order's totals.
#include <array>
#include <optional>

#include "base/text.h"
#include "job_order/state/job_order.h"

namespace dilna {

class pohledavka;
class pokladna;
class interni_doklad;

// The run's arguments; each may be omitted and then takes its default from the order.
struct BillArguments {
  std::optional<Text> tcCzak;
  std::optional<int> tiAkce;
  // The documents of a closing bill. Only when all three are given does the run fill their item
  // arrays; the caller keeps them alive for the call.
  pohledavka* toVyfa = nullptr;
  pokladna* toPOK = nullptr;
  interni_doklad* toInt = nullptr;
  std::optional<Text> tcCzakR;
  std::optional<Text> tcTypVRodici;
  std::array<std::optional<Text>, 6> tcCzak_slots;
  bool tlArchiv = false;
};

void rekapitu_run(JobOrder& order, const BillArguments& arguments);

}  // namespace dilna
