#pragma once
// Lookup keys: the values that a tag's key parts are compared with, in order. Fewer values
// than parts compare only the leading parts.
#include <initializer_list>
#include <vector>

#include "base/text.h"
#include "base/value.h"

namespace dilna {

struct Key {
  std::vector<Value> parts;
  text::Match match = text::Match::whole;  // prefix: the last given text part matches by its start
};

}  // namespace dilna
