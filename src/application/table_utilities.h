#pragma once
// Table utilities of the general procedures: a structure check and the print work table.
#include <string>
#include <utility>
#include <vector>

namespace dilna {

struct Context;
class Table;

// True when every named field has the type of its letter (C text, M memo, I integer, N
// number, D date, T date and time, L logical); at most ten pairs, stopping at the first
// mismatch.
bool OK_STRUKTUR(const Table& table, const std::vector<std::pair<std::string, char>>& fields);

// Creates the work table "TISK.TMP" in goApp's temporary folder with the text fields t_rt1 to
// t_rt4 and t_ro, 254 characters each, and leaves it open under the alias TISK.
Table& VYTVOR_TISK_DBF(Context& context, const std::string& cfl_temp);

}  // namespace dilna
