#pragma once
// The host's language texts, by key.
#include <string>
#include <string_view>

namespace dilna {

class Texts {
 public:
  virtual ~Texts() = default;
  // The text of a key; a key without a text comes back as itself, so that it shows.
  virtual std::string PS(std::string_view key) const = 0;
};

}  // namespace dilna
