#pragma once
// Running balances of a group of register rows: each row carries in `castka` the balance just
// before its own payment, so the first carries the whole amount and each later one what the
// earlier ones left.
#include <string_view>

#include "base/decimal.h"
#include "base/value.h"

namespace dilna {

class Table;

// The open item of a document: its rows in the table's order get their balances, starting from
// `total`. A document without an open item is left alone.
void recompute_open_item(Table& fi_parov, Int document_id, std::string_view subsystem, const Decimal& total);

}  // namespace dilna
