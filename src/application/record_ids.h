#pragma once
// Unique record ids of the workshop tables, from one counter row shared by every station.
#include "base/value.h"

namespace dilna {

struct Context;

// The next unique record id, or 0 when the counter row stays locked by another station past
// the lock wait or anything else fails. Callers store it as the row's id without testing it.
Int ZZID(Context& context);
// The older counter: the same table, lock and ids as ZZID, so that it never hands out an id
// twice. A counter table that cannot be opened gives 0 and goes to the host's error handling
// (goApp's ierror).
Int ZZIDx(Context& context);

}  // namespace dilna
