#pragma once
// The dynamic value: for rows of unknown layout and for SOAP trees, never for data whose
// type is known. Null (no value) is distinct from every empty value.
#include <cstdint>
#include <string>
#include <variant>

#include "base/date.h"
#include "base/decimal.h"

namespace dilna {

using Int = std::int64_t;
using Text = std::string;

class Value {
 public:
  using Storage = std::variant<std::monostate, bool, Int, Decimal, Text, Date, DateTime>;

  Value() = default;                     // null
  Value(bool v) : v_(v) {}               // NOLINT
  Value(int v) : v_(Int{v}) {}           // NOLINT
  Value(Int v) : v_(v) {}                // NOLINT
  Value(Decimal v) : v_(v) {}            // NOLINT
  Value(Text v) : v_(std::move(v)) {}    // NOLINT
  Value(const char* v) : v_(Text(v)) {}  // NOLINT
  Value(Date v) : v_(v) {}               // NOLINT
  Value(DateTime v) : v_(v) {}           // NOLINT

  bool is_null() const { return v_.index() == 0; }
  template <class T>
  bool is() const {
    return std::holds_alternative<T>(v_);
  }
  template <class T>
  const T& get() const {
    return std::get<T>(v_);
  }  // raises std::bad_variant_access on the wrong kind
  template <class T>
  const T* get_if() const {
    return std::get_if<T>(&v_);
  }

  const Storage& storage() const { return v_; }
  // Readable text for logs and tests: numbers plain, dates ISO, logicals ".T." and ".F.", null ".NULL.".
  std::string to_string() const;

  friend bool operator==(const Value&, const Value&) = default;

 private:
  Storage v_;
};

}  // namespace dilna
