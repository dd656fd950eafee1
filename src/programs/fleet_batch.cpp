#include "distributors/fleet/send_batch_fleet.h"
#include "programs/entry_programs.h"

namespace dilna {

bool batch_fleet_automat(Context& context, const Value& mode) {
  if (is_entry_probe(mode)) return false;
  // The batch reports through its log; its result is not the program's answer.
  send_batch_fleet batch(context);
  batch._do();
  return true;
}

}  // namespace dilna
