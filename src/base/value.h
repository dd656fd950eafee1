#pragma once
// The dynamic value: for rows of unknown layout and for SOAP trees, never for data whose
// type is known. Null (no value) is distinct from every empty value.
#include <cstdint>
#include <string>
#include <type_traits>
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
  static_assert(std::variant_size_v<Storage> == 7, "a kind of value that the switch below leaves out");
  template <std::size_t I>
  using Kind = std::integral_constant<std::size_t, I>;
  // Calls `each` with the kind at `index`, as a `Kind`, by one switch: the copy and the
  // assignment share it. Null, and a value left without a kind, are kind 0.
  template <class Each>
  static decltype(auto) with_kind(std::size_t index, Each&& each) {
    switch (index) {
      case 1:
        return each(Kind<1>{});
      case 2:
        return each(Kind<2>{});
      case 3:
        return each(Kind<3>{});
      case 4:
        return each(Kind<4>{});
      case 5:
        return each(Kind<5>{});
      case 6:
        return each(Kind<6>{});
      default:
        return each(Kind<0>{});
    }
  }
  static Storage copy_of(const Storage& from) {
    return with_kind(from.index(), [&from](auto kind) {
      constexpr std::size_t k = decltype(kind)::value;
      if constexpr (k == 0)
        return Storage();
      else
        return Storage(std::in_place_index<k>, *std::get_if<k>(&from));
    });
  }
  // Both hold the same kind: a text keeps its room.
  void assign_same_kind(const Storage& from) {
    with_kind(from.index(), [this, &from](auto kind) {
      constexpr std::size_t k = decltype(kind)::value;
      if constexpr (k != 0) *std::get_if<k>(&v_) = *std::get_if<k>(&from);
    });
  }

  Storage v_;
};

}  // namespace dilna
