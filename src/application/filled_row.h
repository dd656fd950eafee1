#pragma once
// A new row stored filled, by one write.
#include <functional>

namespace dilna {

class Row;
class Table;

// Appends a row to `table` and fills it by `fill`. An unbuffered table stores the filled row by
// one commit, where it would store the append and then each field on its own (a durable commit
// each outside a transaction), and raises the store's reason when the row is refused
// (Table::refusal: a full disk, the store in use, a conflict), leaving neither the row nor a
// pending change; it is unbuffered again afterwards. A
// buffered table holds the row as its mode does, for its owner to commit.
Row append_filled(Table& table, const std::function<void(Row&)>& fill);

}  // namespace dilna
