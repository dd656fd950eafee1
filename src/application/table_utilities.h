#pragma once
// Table utilities of the general procedures: closing tables and databases by name, whether an
// alias is open, the environment of a private data session, a structure check and the print
// work table.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/value.h"

namespace dilna {

struct Context;
class DataSession;
class Table;

// `ZAVRI_DBF`: closes each of up to ten aliases that is open; the list ends at the first value
// that is not a text.
void ZAVRI_DBF(DataSession& session, const std::vector<Value>& aliases);
// `ZAVRI_DATABAZE`: closes each of up to ten databases that is open, with all its tables; the
// list ends at the first value that is not a text. The database that was current before is
// current again when it is still open.
void ZAVRI_DATABAZE(DataSession& session, const std::vector<Value>& databases);
// `JE_OTEVREN`: whether the alias is open, compared in capitals.
bool JE_OTEVREN(const DataSession& session, std::string_view alias);

// The environment that `private_setcollection` gives a private data session. Only hiding
// deleted rows and shared opening change what the module reads; the rest is the host's state,
// handed to it to apply.
struct PrivateSessionEnvironment {
  bool code_page_question = false;
  int decimals = 2;
  bool deleted_hidden = true;
  bool exclusive = false;     // tables open shared
  int first_day_of_week = 2;  // Monday
  int first_week = 1;         // week 1 holds 1 January
  bool multiple_locks = true;
  bool confirm_overwrite = false;
  bool century = true;  // four-digit years
  std::string date_format = "DMY";
  std::string date_mark = ".";
  int hours = 24;
  std::string decimal_point = ",";
  bool confirm_to_leave_field = true;
  bool status_talk = false;
};
// `private_setcollection`: sets a private data session's environment (deleted rows hidden) and
// returns the whole of it for the host.
PrivateSessionEnvironment private_setcollection(DataSession& session);

// True when every named field has the type of its letter (C text, M memo, I integer, N
// number, D date, T date and time, L logical); at most ten pairs, stopping at the first
// mismatch.
bool OK_STRUKTUR(const Table& table, const std::vector<std::pair<std::string, char>>& fields);

// Creates the work table "TISK.TMP" in goApp's temporary folder with the text fields t_rt1 to
// t_rt4 and t_ro, 254 characters each, and leaves it open under the alias TISK. The table of
// an earlier print is emptied instead.
Table& VYTVOR_TISK_DBF(Context& context, const std::string& cfl_temp);

}  // namespace dilna
