/*
 * Turns a value into readable text by visiting its variant, with one compile-time branch for each
 * kind.
 */
#include "base/value.h"

#include <type_traits>

namespace dilna {

std::string Value::to_string() const {
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        // With if constexpr the branches not taken are discarded for each T, so iso() need not
        // exist for numbers or texts.
        if constexpr (std::is_same_v<T, std::monostate>) {
          return ".NULL.";
        } else if constexpr (std::is_same_v<T, bool>) {
          return v ? ".T." : ".F.";
        } else if constexpr (std::is_same_v<T, Int>) {
          return std::to_string(v);
        } else if constexpr (std::is_same_v<T, Text>) {
          return v;
        } else if constexpr (std::is_same_v<T, Decimal>) {
          return v.to_string();
        } else {
          return v.iso();  // Date and DateTime
        }
      },
      v_);
}

}  // namespace dilna
