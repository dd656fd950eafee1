// Decimal on IEEE 754 decimal128 in binary integer encoding. This is the only file that sees the
// decimal library: the packaged static library passes values by value and takes the rounding mode
// and the status flags as arguments, which the three macros below select.
#include "base/decimal.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "base/error.h"

#define DECIMAL_CALL_BY_REFERENCE 0
#define DECIMAL_GLOBAL_ROUNDING 0
#define DECIMAL_GLOBAL_EXCEPTION_FLAGS 0
extern "C" {
#include <bid_conf.h>
#include <bid_functions.h>
}

namespace dilna {

struct DecimalAccess {
  static BID_UINT128 raw(const Decimal& d) {
    BID_UINT128 r;
    static_assert(sizeof r == sizeof d.bits_);
    std::memcpy(&r, &d.bits_, sizeof r);
    return r;
  }
  static Decimal make(BID_UINT128 raw);
};

namespace {

// Intermediate results keep 34 digits; ties at the 34th digit go to even, which only matters far
// below any decimal places that are ever stored.
constexpr _IDEC_round arithmetic_rounding = BID_ROUNDING_TO_NEAREST;
// Near-ties of a long chain of operations are settled at this many places before any rounding.
constexpr int settle_decimals = 18;

BID_UINT128 raw(const Decimal& d) { return DecimalAccess::raw(d); }

// The short form, which every amount has: a coefficient of at most 64 bits in the usual
// encoding, which is the sign bit, then the exponent plus its bias in 14 bits, then the
// coefficient. Reading and making it from the bits gives what the library gives, at a fraction
// of the cost; the library is asked about every other form (infinities, NaN, wide coefficients).
constexpr std::uint64_t other_forms = 0x6000000000000000, high_coefficient = 0x0001ffffffffffff;
constexpr std::uint64_t sign_bit = std::uint64_t{1} << 63, exponent_mask = 0x3fff;
constexpr int exponent_shift = 49, exponent_bias = 6176, least_exponent = -6176, greatest_exponent = 6111;

bool in_short_form(BID_UINT128 x) {
  const std::uint64_t high = x.w[BID_HIGH_128W];
  return (high & other_forms) != other_forms && (high & high_coefficient) == 0;
}
int short_exponent(BID_UINT128 x) {
  return static_cast<int>((x.w[BID_HIGH_128W] >> exponent_shift) & exponent_mask) - exponent_bias;
}
bool exponent_in_range(int exponent) { return exponent >= least_exponent && exponent <= greatest_exponent; }
bool negative_bit(BID_UINT128 x) { return (x.w[BID_HIGH_128W] & sign_bit) != 0; }

// A coefficient of up to 34 digits, as sums and products of short forms need.
using Coefficient = unsigned __int128;
constexpr Coefficient largest_coefficient = Coefficient{0x0001ED09BEAD87C0} << 64 | 0x378D8E63FFFFFFFF;  // 10^34 - 1

// The usual encoding of a coefficient of at most 34 digits, the part above 64 bits in the low bits
// of the high word.
BID_UINT128 encoded(bool negative, Coefficient coefficient, int exponent) {
  constexpr Coefficient low_word = std::numeric_limits<std::uint64_t>::max();
  const int biased_exponent = exponent + exponent_bias;
  const auto high_part = static_cast<std::uint64_t>((coefficient & ~low_word) / (low_word + 1));
  BID_UINT128 x;
  x.w[BID_LOW_128W] = static_cast<std::uint64_t>(coefficient & low_word);
  x.w[BID_HIGH_128W] =
      (negative ? sign_bit : 0) | static_cast<std::uint64_t>(biased_exponent) << exponent_shift | high_part;
  return x;
}

// Sums and products of two short forms whose exact result has at most 34 digits are worked out
// on the coefficients: the library gives the very same bits for them (the exact result, at the
// smaller exponent for a sum and at the sum of the exponents for a product, a zero without a
// sign once checked), at several times the cost. Nothing when the result is not such a one.
std::optional<BID_UINT128> exact_result(bool negative, Coefficient coefficient, int exponent) {
  if (coefficient > largest_coefficient || !exponent_in_range(exponent)) return std::nullopt;
  return encoded(negative && coefficient != 0, coefficient, exponent);
}

// Powers of ten up to the largest that 64 bits hold: a 64-bit coefficient times one still fits in
// 128 bits.
constexpr int most_aligned_places = 19;
constexpr std::array<std::uint64_t, most_aligned_places + 1> powers_of_ten = [] {
  std::array<std::uint64_t, most_aligned_places + 1> powers{};
  std::uint64_t power = 1;
  for (std::uint64_t& p : powers) {
    p = power;
    power *= 10;
  }
  return powers;
}();

std::optional<BID_UINT128> short_sum(BID_UINT128 a, BID_UINT128 b) {
  if (!in_short_form(a) || !in_short_form(b)) return std::nullopt;
  const int exponent_a = short_exponent(a), exponent_b = short_exponent(b);
  const int apart = std::abs(exponent_a - exponent_b);
  if (apart > most_aligned_places) return std::nullopt;
  Coefficient coefficient_a = a.w[BID_LOW_128W], coefficient_b = b.w[BID_LOW_128W];
  (exponent_a > exponent_b ? coefficient_a : coefficient_b) *= powers_of_ten[static_cast<std::size_t>(apart)];
  const int exponent = std::min(exponent_a, exponent_b);
  const bool negative_a = negative_bit(a), negative_b = negative_bit(b);
  if (negative_a == negative_b) return exact_result(negative_a, coefficient_a + coefficient_b, exponent);
  if (coefficient_a >= coefficient_b) return exact_result(negative_a, coefficient_a - coefficient_b, exponent);
  return exact_result(negative_b, coefficient_b - coefficient_a, exponent);
}

std::optional<BID_UINT128> short_product(BID_UINT128 a, BID_UINT128 b) {
  if (!in_short_form(a) || !in_short_form(b)) return std::nullopt;
  const Coefficient coefficient = Coefficient{a.w[BID_LOW_128W]} * b.w[BID_LOW_128W];
  return exact_result(negative_bit(a) != negative_bit(b), coefficient, short_exponent(a) + short_exponent(b));
}

// A short form rounded to fewer places, on its coefficient: the places cut off decide whether the
// coefficient left grows by one, by the rule; the library quantizes to the very same bits. Nothing
// for another form, or when more places are cut than a 64-bit coefficient has.
std::optional<BID_UINT128> short_quantized(BID_UINT128 x, int decimals, _IDEC_round mode) {
  if (!in_short_form(x) || !exponent_in_range(-decimals)) return std::nullopt;
  const int cut = -decimals - short_exponent(x);
  if (cut > most_aligned_places) return std::nullopt;
  const std::uint64_t unit = powers_of_ten[static_cast<std::size_t>(cut)];
  const std::uint64_t kept = x.w[BID_LOW_128W] / unit, cut_off = x.w[BID_LOW_128W] % unit;
  const bool negative = negative_bit(x);
  bool grows = false;
  switch (mode) {
    case BID_ROUNDING_TIES_AWAY:
      grows = cut_off >= unit - cut_off;
      break;
    case BID_ROUNDING_UP:
      grows = cut_off != 0 && !negative;
      break;
    case BID_ROUNDING_DOWN:
      grows = cut_off != 0 && negative;
      break;
    case BID_ROUNDING_TO_ZERO:
      break;
    default:
      return std::nullopt;
  }
  const std::uint64_t coefficient = kept + (grows ? 1 : 0);
  return encoded(negative && coefficient != 0, coefficient, -decimals);
}

BID_UINT128 negated(BID_UINT128 x) {
  x.w[BID_HIGH_128W] ^= sign_bit;
  return x;
}

// Every sum checks for a zero, so this is asked often.
bool is_zero_raw(BID_UINT128 x) {
  if (in_short_form(x)) return x.w[BID_LOW_128W] == 0;
  return bid128_isZero(x) != 0;
}

// A zero keeps no sign, so that -0 neither prints nor stores as "-0".
BID_UINT128 unsigned_zero(BID_UINT128 x) {
  if (is_zero_raw(x) && bid128_isSigned(x)) return bid128_negate(x);
  return x;
}

BID_UINT128 checked(BID_UINT128 x, const char* operation) {
  if (!bid128_isFinite(x)) fail(error_number::general, std::string("Decimal overflow in ") + operation);
  return unsigned_zero(x);
}

BID_UINT128 from_int(long long value) { return bid128_from_int64(value); }

// 10^exponent with a coefficient of 1: the quantum that quantize rounds to.
BID_UINT128 quantum(int exponent) {
  if (exponent_in_range(exponent)) return encoded(false, 1, exponent);
  _IDEC_flags flags = 0;
  return bid128_scalbn(from_int(1), exponent, arithmetic_rounding, &flags);
}

// The value's sign, coefficient digits and exponent, read from the library's own text form
// "+1234E-2". The coefficient has no leading zeros ("0" for zero).
struct Parts {
  bool negative = false;
  std::string digits;
  int exponent = 0;
};

Parts parts_of(BID_UINT128 x) {
  if (in_short_form(x)) {
    const std::uint64_t coefficient = x.w[BID_LOW_128W];
    return {coefficient != 0 && negative_bit(x), std::to_string(coefficient), short_exponent(x)};
  }
  char buffer[64];
  _IDEC_flags flags = 0;
  bid128_to_string(buffer, x, &flags);
  Parts p;
  const char* c = buffer;
  if (*c == '-' || *c == '+') p.negative = *c++ == '-';
  while (*c >= '0' && *c <= '9') p.digits += *c++;
  if (*c == 'E') p.exponent = std::atoi(c + 1);
  std::size_t first = p.digits.find_first_not_of('0');
  p.digits = first == std::string::npos ? "0" : p.digits.substr(first);
  if (p.digits == "0") p.negative = false;
  return p;
}

// Read from the encoding itself: rounding asks for it every time, and the text form costs ten times more.
int exponent_of(BID_UINT128 x) {
  if (in_short_form(x)) return short_exponent(x);
  _IDEC_flags flags = 0;
  return bid128_quantexp(x, &flags);
}

// Rounds to a number of decimal places with a library rounding mode; a value that already has no
// more places than that is returned unchanged (quantizing it could overflow 34 digits).
BID_UINT128 quantized(BID_UINT128 x, int decimals, _IDEC_round mode) {
  if (exponent_of(x) >= -decimals) return x;
  if (const std::optional<BID_UINT128> short_result = short_quantized(x, decimals, mode)) return *short_result;
  _IDEC_flags flags = 0;
  return unsigned_zero(bid128_quantize(x, quantum(-decimals), mode, &flags));
}

_IDEC_round mode_for(Rounding rule, bool negative) {
  switch (rule) {
    case Rounding::half_away_from_zero:
      return BID_ROUNDING_TIES_AWAY;
    case Rounding::away_from_zero:
      return negative ? BID_ROUNDING_DOWN : BID_ROUNDING_UP;
    case Rounding::toward_zero:
      return BID_ROUNDING_TO_ZERO;
  }
  return BID_ROUNDING_TIES_AWAY;
}

// The plain text of a coefficient and exponent with at least `min_decimals` places.
// Made in one piece: zeros before the digits when the number is below one, the digits, zeros
// for a positive exponent and for the places asked for beyond the value's own, then the point.
std::string plain_text(const Parts& p, int min_decimals) {
  const int own_places = p.exponent < 0 ? -p.exponent : 0;
  const int decimals = std::max(own_places, min_decimals);
  const auto zeros_after =
      static_cast<std::size_t>((p.exponent > 0 && p.digits != "0" ? p.exponent : 0) + decimals - own_places);
  const std::size_t length = p.digits.size() + zeros_after;
  const auto places = static_cast<std::size_t>(decimals);
  const std::size_t zeros_before = length <= places ? places + 1 - length : 0;
  std::string text;
  text.reserve(zeros_before + length + 2);
  if (p.negative) text += '-';
  text.append(zeros_before, '0');
  text += p.digits;
  text.append(zeros_after, '0');
  if (decimals > 0) text.insert(text.end() - decimals, '.');
  return text;
}

// The text with `decimals` places of a short form that has no more places than that, printed
// from its coefficient in those places' units, right to left into one buffer: amounts are
// printed and stored by the thousand, and the way through the parts costs several times as
// much. It is the text that plain_text() gives. Nothing when rounding is needed, or when the
// units or the places go beyond 19 digits.
std::optional<std::string> short_text(BID_UINT128 x, int decimals) {
  constexpr int most_places = 19;
  if (!in_short_form(x) || decimals < 0 || decimals > most_places) return std::nullopt;
  const int exponent = short_exponent(x);
  if (exponent < -decimals || exponent + decimals > most_places) return std::nullopt;
  std::uint64_t units = x.w[BID_LOW_128W];
  for (int i = exponent + decimals; i > 0; --i) {
    if (units > std::numeric_limits<std::uint64_t>::max() / 10) return std::nullopt;
    units *= 10;
  }
  const bool negative = units != 0 && negative_bit(x);
  std::array<char, 24> buffer{};  // a sign, 20 digits and the point
  char* first = buffer.data() + buffer.size();
  // The places' digits, the point, and the whole digits down to at least one.
  for (int written = 0; written == 0 || units != 0 || written <= decimals;) {
    *--first = static_cast<char>('0' + units % 10);
    units /= 10;
    if (++written == decimals) *--first = '.';
  }
  if (negative) *--first = '-';
  return std::string(first, buffer.data() + buffer.size());
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Whether a trimmed text is [sign] digits [point digits] with at least one digit.
bool plain_number(std::string_view s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  std::size_t digits = 0;
  while (i < s.size() && is_digit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && is_digit(s[i])) ++i, ++digits;
  }
  return digits > 0 && i == s.size();
}

}  // namespace

Decimal DecimalAccess::make(BID_UINT128 raw) {
  Decimal::Bits bits;
  std::memcpy(&bits, &raw, sizeof bits);
  return Decimal(bits);
}

Decimal::Decimal() : Decimal(0LL) {}
Decimal::Decimal(int value) : Decimal(static_cast<long long>(value)) {}
Decimal::Decimal(long value) : Decimal(static_cast<long long>(value)) {}
Decimal::Decimal(long long value) : bits_(DecimalAccess::make(from_int(value)).bits_) {}

std::optional<Decimal> Decimal::parse(std::string_view text) {
  std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return std::nullopt;
  std::size_t last = text.find_last_not_of(" \t");
  std::string s(text.substr(first, last - first + 1));
  std::replace(s.begin(), s.end(), ',', '.');
  if (!plain_number(s)) return std::nullopt;
  _IDEC_flags flags = 0;
  BID_UINT128 x = bid128_from_string(s.data(), arithmetic_rounding, &flags);
  // A text with more digits than decimal128 holds would be silently rounded: refuse it instead.
  if (flags & BID_INEXACT_EXCEPTION || !bid128_isFinite(x)) return std::nullopt;
  return DecimalAccess::make(unsigned_zero(x));
}

Decimal Decimal::from_text(std::string_view text) {
  std::optional<Decimal> d = parse(text);
  if (!d) fail(error_number::general, "Not a number: \"" + std::string(text) + "\"");
  return *d;
}

Decimal Decimal::from_scaled(std::int64_t digits, int decimals) {
  // Every stored amount that is read becomes one of these: built from its bits, with no sign on a zero.
  if (exponent_in_range(-decimals)) {
    const bool negative = digits < 0;
    const auto magnitude = negative ? 0 - static_cast<std::uint64_t>(digits) : static_cast<std::uint64_t>(digits);
    return DecimalAccess::make(encoded(negative, magnitude, -decimals));
  }
  _IDEC_flags flags = 0;
  return DecimalAccess::make(unsigned_zero(bid128_scalbn(from_int(digits), -decimals, arithmetic_rounding, &flags)));
}

Decimal Decimal::operator-() const { return DecimalAccess::make(unsigned_zero(bid128_negate(raw(*this)))); }

Decimal& Decimal::operator+=(const Decimal& other) {
  if (const std::optional<BID_UINT128> sum = short_sum(raw(*this), raw(other)))
    return *this = DecimalAccess::make(*sum);
  _IDEC_flags flags = 0;
  *this = DecimalAccess::make(checked(bid128_add(raw(*this), raw(other), arithmetic_rounding, &flags), "addition"));
  return *this;
}

Decimal& Decimal::operator-=(const Decimal& other) {
  if (const std::optional<BID_UINT128> difference = short_sum(raw(*this), negated(raw(other))))
    return *this = DecimalAccess::make(*difference);
  _IDEC_flags flags = 0;
  *this = DecimalAccess::make(checked(bid128_sub(raw(*this), raw(other), arithmetic_rounding, &flags), "subtraction"));
  return *this;
}

Decimal& Decimal::operator*=(const Decimal& other) {
  if (const std::optional<BID_UINT128> product = short_product(raw(*this), raw(other)))
    return *this = DecimalAccess::make(*product);
  _IDEC_flags flags = 0;
  *this =
      DecimalAccess::make(checked(bid128_mul(raw(*this), raw(other), arithmetic_rounding, &flags), "multiplication"));
  return *this;
}

Decimal& Decimal::operator/=(const Decimal& other) {
  if (other.is_zero()) fail(error_number::division_by_zero, "Division by zero: " + to_string() + " / 0");
  _IDEC_flags flags = 0;
  *this = DecimalAccess::make(checked(bid128_div(raw(*this), raw(other), arithmetic_rounding, &flags), "division"));
  return *this;
}

bool operator==(const Decimal& a, const Decimal& b) {
  _IDEC_flags flags = 0;
  return bid128_quiet_equal(raw(a), raw(b), &flags) != 0;
}

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
  _IDEC_flags flags = 0;
  if (bid128_quiet_less(raw(a), raw(b), &flags)) return std::strong_ordering::less;
  if (bid128_quiet_greater(raw(a), raw(b), &flags)) return std::strong_ordering::greater;
  return std::strong_ordering::equal;
}

Decimal Decimal::rounded(int decimals, Rounding rule) const {
  BID_UINT128 x = raw(*this);
  // A value with no more places than asked for is left as it is, as both roundings below would
  // leave it: most values that are stored or printed have no more.
  if (exponent_of(x) >= -decimals) return *this;
  if (decimals < settle_decimals) x = quantized(x, settle_decimals, BID_ROUNDING_TIES_AWAY);
  return DecimalAccess::make(quantized(x, decimals, mode_for(rule, is_negative())));
}

Decimal Decimal::abs() const { return is_negative() ? -*this : *this; }

bool Decimal::is_zero() const { return is_zero_raw(raw(*this)); }

bool Decimal::is_negative() const { return !is_zero() && bid128_isSigned(raw(*this)); }

int Decimal::sign() const { return is_zero() ? 0 : is_negative() ? -1 : 1; }

std::int64_t Decimal::to_int() const {
  _IDEC_flags flags = 0;
  std::int64_t whole = bid128_to_int64_int(raw(*this), &flags);
  if (flags & BID_INVALID_EXCEPTION) fail(error_number::general, "Number too large for a whole number: " + to_string());
  return whole;
}

Decimal Decimal::fraction() const {
  _IDEC_flags flags = 0;
  BID_UINT128 whole = bid128_round_integral_zero(raw(*this), &flags);
  return DecimalAccess::make(unsigned_zero(bid128_sub(raw(*this), whole, arithmetic_rounding, &flags)));
}

std::string Decimal::to_string(int decimals) const {
  if (std::optional<std::string> text = short_text(raw(*this), decimals)) return std::move(*text);
  // Rounding leaves no more places than asked for; plain_text pads to exactly that many.
  Parts p = parts_of(raw(rounded(decimals, Rounding::half_away_from_zero)));
  return plain_text(p, std::max(decimals, 0));
}

std::string Decimal::to_string() const {
  Parts p = parts_of(raw(*this));
  while (p.exponent < 0 && p.digits.size() > 1 && p.digits.back() == '0') {
    p.digits.pop_back();
    ++p.exponent;
  }
  if (p.digits == "0") p.exponent = 0;
  return plain_text(p, 0);
}

// Layout, all printable ASCII so that a key reads in any SQL shell:
//   class   'A' below zero, 'B' zero, 'C' above zero
//   scale   4 hex digits of the position of the first significant digit, offset to stay positive
//   digits  the significant digits without trailing zeros
// Below zero, scale and digits are complemented and a '~' ends the digits, so that a longer
// digit run (a larger magnitude) sorts first.
std::string Decimal::key_bytes() const {
  Parts p = parts_of(raw(*this));
  if (p.digits == "0") return "B";
  while (p.digits.size() > 1 && p.digits.back() == '0') {
    p.digits.pop_back();
    ++p.exponent;
  }
  constexpr int scale_offset = 0x8000;
  int scale = p.exponent + static_cast<int>(p.digits.size()) + scale_offset;
  if (p.negative) scale = 0xFFFF - scale;
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string key = p.negative ? "A" : "C";
  for (int shift = 12; shift >= 0; shift -= 4) key += hex[(scale >> shift) & 0xF];
  for (char digit : p.digits) key += p.negative ? static_cast<char>('9' - (digit - '0')) : digit;
  if (p.negative) key += '~';
  return key;
}

}  // namespace dilna
