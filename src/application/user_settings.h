#pragma once
// The user's personal job-order settings, and the creation of a missing settings row from
// the defaults table.
#include <optional>
#include <string>

#include "base/value.h"

namespace dilna {

struct Context;
class DataSession;
class app_serw;

// Loads oZakOsna: the user's row, a blank record when finding or making it failed, none when
// the table did not open.
void osobni_nastaveni(app_serw& app, Context& context);

// Makes sure the user has a settings row, creating it from the defaults; true when the row
// exists or was made, which is then the current row of the personal settings table. Works in
// `session` when given, else in the context's. On a caught error `error` describes it.
bool zaloz_uzivatele_osnazak(app_serw& app, Context& context, std::optional<Int> user_id, DataSession* session,
                             std::string& error);

}  // namespace dilna
