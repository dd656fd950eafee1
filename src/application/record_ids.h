#pragma once
// Unique record ids of the workshop tables, from one counter row shared by every station.
#include <span>

#include "base/value.h"
#include "tables/field.h"

namespace dilna {

struct Context;
class Row;
class Table;

// The next unique record id, or 0 when the counter row stays locked by another station past
// the lock wait or anything else fails. Callers store it as the row's id without testing it.
Int ZZID(Context& context);
// The older counter: the same table, lock and ids as ZZID, so that it never hands out an id
// twice. A counter table that cannot be opened gives 0 and goes to the host's error handling
// (goApp's ierror).
Int ZZIDx(Context& context);

// Gives each of `rows` of `table` whose `id` is 0 the next id of the counter, for good, in row
// order; a buffered table commits the rows at once, over other users' changes to them. The
// counter steps once past all of the ids, and that step and the rows are stored by one
// transaction, one durable commit for all of them: the gate stays held until that commit, so no
// station reads the counter in between, and a failure stores neither an id nor the counter's
// step. When the counter cannot give the ids, the rows keep 0; a failed store raises.
void give_record_ids(Context& context, Table& table, std::span<Row* const> rows, const Field<Int>& id);
inline void give_record_id(Context& context, Table& table, Row& row, const Field<Int>& id) {
  Row* const one[] = {&row};
  give_record_ids(context, table, one, id);
}

}  // namespace dilna
