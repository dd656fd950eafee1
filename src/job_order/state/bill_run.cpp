/*
 * Reads a one-character slot text: "3" gives 3, "X" or "12" gives 0.
 */
#include "job_order/state/bill_run.h"

namespace dilna {

int slot_of(const Text& slot_character) {
  if (slot_character.size() != 1) return 0;
  const char c = slot_character[0];
  return c >= '1' && c <= '6' ? c - '0' : 0;
}

}  // namespace dilna
