#pragma once
// The neutral value of an input that the caller left missing, as the writers read it where a
// missing value is no refusal.
#include <optional>

#include "base/decimal.h"
#include "base/text.h"
#include "base/value.h"

namespace dilna {

inline Text or_empty(const std::optional<Text>& t) { return t.value_or(Text{}); }
inline Decimal or_zero(const std::optional<Decimal>& d) { return d.value_or(Decimal{}); }
// A text input trimmed, empty when missing.
inline Text trimmed(const std::optional<Text>& t) { return text::trim(t.value_or(Text{})); }

}  // namespace dilna
