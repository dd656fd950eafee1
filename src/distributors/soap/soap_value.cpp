/*
 * Members are looked up by walking two parallel vectors, names and values, which add grows
 * together, so one index means the same member in both; where a name was added twice, get finds
 * the first.
 */
#include "distributors/soap/soap_value.h"

namespace dilna {

bool SoapObject::has(std::string_view name) const { return get(name) != nullptr; }

const SoapValue* SoapObject::get(std::string_view name) const {
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return &values[i];
  }
  return nullptr;
}

void SoapObject::add(std::string name, SoapValue value) {
  names.push_back(std::move(name));
  values.push_back(std::move(value));
}

std::string SoapValue::text() const {
  if (!is_value() || is_null()) return {};
  if (const auto* t = value().get_if<Text>()) return *t;
  return value().to_string();
}

}  // namespace dilna
