#pragma once
// The support log: one row per event of the brand support and the distributor services.
#include <optional>
#include <string>

#include "application/caught_error.h"
#include "base/value.h"

namespace dilna {

struct Context;

struct SupportEvent {
  std::string source;  // a short code such as "KX"
  Int brand = 0;
  std::optional<Int> result;          // none: 0
  std::optional<std::string> text;    // none: empty
  std::optional<CaughtError> error;   // its lines follow the text
  std::optional<std::string> object;  // the object in which the error happened, by its full name
};

// Appends the event to "free\podpory" below the data root. Never raises: a failure is recorded
// through the host's handler without a dialog, and no row is written.
void podpory_zapis_log(Context& context, const SupportEvent& event);

// The description as the row keeps it: the text, and the error's lines after a line break.
std::string support_log_text(const SupportEvent& event);

}  // namespace dilna
