#pragma once
// The host's user-rights table "uzivatel\uzivpp_d", keyed by user, application and three
// further numbers.
#include <optional>
#include <string>

#include "base/value.h"

namespace dilna {

struct Context;

// The user status of an administrator, who holds every right.
inline constexpr const char* administrator_status = "10";

bool is_administrator(const Context& context);

struct RightsKey {
  Int application = 0;
  Int first = 0, second = 0, third = 0;
};

// The current user's rights row of the key: its list of rights, or none when the row is
// missing. Raises when the rights table cannot be opened; the table is closed again unless
// the caller had it open.
std::optional<std::string> user_rights(Context& context, const RightsKey& key);

}  // namespace dilna
