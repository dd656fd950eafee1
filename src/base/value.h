#pragma once
// The dynamic value: for rows of unknown layout and for SOAP trees, never for data whose
// type is known. Null (no value) is distinct from every empty value.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "base/date.h"
#include "base/decimal.h"

namespace dilna {

using Int = std::int64_t;
using Text = std::string;

class Value {
 public:
  using Storage = std::variant<std::monostate, bool, Int, Decimal, Text, Date, DateTime>;

  Value() = default;                   // null
  Value(bool v) : v_(v) {}             // NOLINT
  Value(int v) : v_(Int{v}) {}         // NOLINT
  Value(Int v) : v_(v) {}              // NOLINT
  Value(Decimal v) : v_(v) {}          // NOLINT
  Value(Text v) : v_(std::move(v)) {}  // NOLINT
  // A text made where the value lies, with no text made first and moved in.
  Value(std::in_place_type_t<Text>, std::string_view text) : v_(std::in_place_type<Text>, text) {}
  Value(const char* v) : v_(Text(v)) {}  // NOLINT
  Value(Date v) : v_(v) {}               // NOLINT
  Value(DateTime v) : v_(v) {}           // NOLINT
  // A closing copies hundreds of thousands of values, most of them numbers, dates and short
  // texts: a copy picks its kind by one switch, where the variant's own copy calls through a
  // table of functions for every value.
  Value(const Value& other) : v_(copy_of(other.v_)) {}
  Value(Value&&) noexcept = default;
  Value& operator=(const Value& other) {
    if (v_.index() == other.v_.index())
      assign_same_kind(other.v_);
    else
      v_ = other.v_;
    return *this;
  }
  Value& operator=(Value&&) noexcept = default;
  ~Value() = default;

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
  static_assert(std::variant_size_v<Storage> == 7, "a kind of value that the copies below leave out");
  template <std::size_t I>
  static Storage alternative_of(const Storage& from) {
    return Storage(std::in_place_index<I>, *std::get_if<I>(&from));
  }
  static Storage copy_of(const Storage& from) {
    switch (from.index()) {
      case 1:
        return alternative_of<1>(from);
      case 2:
        return alternative_of<2>(from);
      case 3:
        return alternative_of<3>(from);
      case 4:
        return alternative_of<4>(from);
      case 5:
        return alternative_of<5>(from);
      case 6:
        return alternative_of<6>(from);
      default:
        return Storage();  // null
    }
  }
  template <std::size_t I>
  void assign_alternative(const Storage& from) {
    *std::get_if<I>(&v_) = *std::get_if<I>(&from);
  }
  // Both hold the same kind: a text keeps its room.
  void assign_same_kind(const Storage& from) {
    switch (from.index()) {
      case 1:
        return assign_alternative<1>(from);
      case 2:
        return assign_alternative<2>(from);
      case 3:
        return assign_alternative<3>(from);
      case 4:
        return assign_alternative<4>(from);
      case 5:
        return assign_alternative<5>(from);
      case 6:
        return assign_alternative<6>(from);
      default:
        return;  // null
    }
  }

  Storage v_;
};

}  // namespace dilna
