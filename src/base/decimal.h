#pragma once
// Exact decimal numbers for every amount, rate and quantity (IEEE decimal128).
// There is no conversion from double. Every rounding names its rule and first rounds to
// 18 decimals, so that results such as 100.01 / 6 * 3 land on their tie and not just below it.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dilna {

enum class Rounding {
  half_away_from_zero,  // arithmetic rounding: 2.5 -> 3, -2.5 -> -3
  away_from_zero,       // "up": 2.01 -> 3, -2.01 -> -3
  toward_zero,          // "down": 2.99 -> 2, -2.99 -> -2
};

class Decimal {
 public:
  Decimal();                 // zero
  Decimal(int value);        // NOLINT: whole numbers convert implicitly
  Decimal(long value);       // NOLINT
  Decimal(long long value);  // NOLINT
  Decimal(double) = delete;
  Decimal(float) = delete;

  // Reads "-123.45", "123,45", " 12 " (blanks trimmed; a decimal comma counts as a point).
  // Returns nothing for anything else, an empty text included.
  static std::optional<Decimal> parse(std::string_view text);
  // Like parse, but an unreadable text is a run-time error.
  static Decimal from_text(std::string_view text);
  // The value of a whole number of hundredths and the like: from_scaled(12345, 2) is 123.45.
  static Decimal from_scaled(std::int64_t digits, int decimals);

  Decimal operator-() const;
  Decimal& operator+=(const Decimal& other);
  Decimal& operator-=(const Decimal& other);
  Decimal& operator*=(const Decimal& other);
  Decimal& operator/=(const Decimal& other);  // division by zero raises error_number::division_by_zero
  friend Decimal operator+(Decimal a, const Decimal& b) { return a += b; }
  friend Decimal operator-(Decimal a, const Decimal& b) { return a -= b; }
  friend Decimal operator*(Decimal a, const Decimal& b) { return a *= b; }
  friend Decimal operator/(Decimal a, const Decimal& b) { return a /= b; }

  friend bool operator==(const Decimal& a, const Decimal& b);
  friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);

  // Rounded to `decimals` places (may be negative: -1 rounds to tens).
  Decimal rounded(int decimals, Rounding rule) const;
  // Rounded to 2 decimals, half away from zero: money.
  Decimal money() const { return rounded(2, Rounding::half_away_from_zero); }

  Decimal abs() const;
  bool is_zero() const;
  bool is_negative() const;  // below zero; zero is never negative
  int sign() const;          // -1, 0 or 1

  // The whole part, dropping decimals toward zero; raises when it does not fit.
  std::int64_t to_int() const;
  // The fraction part, with the sign of the number: 12.34 -> 0.34, -12.34 -> -0.34.
  Decimal fraction() const;

  // Plain text with exactly `decimals` places, rounded half away from zero; "-" only below zero.
  std::string to_string(int decimals) const;
  // Plain text with as many places as the value needs (no trailing zeros, no exponent).
  std::string to_string() const;

  // Order-preserving bytes for keys: equal values give equal bytes, and comparing the
  // bytes compares the numbers.
  std::string key_bytes() const;

 private:
  struct Bits {
    std::uint64_t w[2];
  };
  explicit Decimal(Bits bits) : bits_(bits) {}
  Bits bits_;
  friend struct DecimalAccess;
};

}  // namespace dilna
