#pragma once
// The values that travel in SOAP messages: a plain value, an object with named members in
// order, or an array of values. Results of calls are read into these; object parameters are
// written from them.
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/value.h"

namespace dilna {

struct SoapValue;

// An object whose members keep the order in which they were added.
struct SoapObject {
  std::vector<std::string> names;
  std::vector<SoapValue> values;

  bool has(std::string_view name) const;
  // The member of that name (exact case), or null.
  const SoapValue* get(std::string_view name) const;
  void add(std::string name, SoapValue value);
};

using SoapArray = std::vector<SoapValue>;

struct SoapValue {
  std::variant<Value, SoapObject, SoapArray> v;

  SoapValue() = default;                                  // null
  SoapValue(Value value) : v(std::move(value)) {}         // NOLINT
  SoapValue(const char* text) : v(Value(text)) {}         // NOLINT
  SoapValue(SoapObject object) : v(std::move(object)) {}  // NOLINT
  SoapValue(SoapArray array) : v(std::move(array)) {}     // NOLINT

  bool is_null() const { return is_value() && std::get<Value>(v).is_null(); }
  bool is_value() const { return v.index() == 0; }
  bool is_object() const { return v.index() == 1; }
  bool is_array() const { return v.index() == 2; }
  const Value& value() const { return std::get<Value>(v); }
  const SoapObject& object() const { return std::get<SoapObject>(v); }
  const SoapArray& array() const { return std::get<SoapArray>(v); }
  // The text of a plain value: a text as it is, another value printed; empty for anything else.
  std::string text() const;
};

}  // namespace dilna
