// Numbers in peers' texts: what Decimal::parse reads, its plain text reads back as the same
// value, and the key bytes order two values as the values are ordered. The input is two
// texts, split at the first NUL byte.
#include <string>
#include <string_view>

#include "base/decimal.h"
#include "distributors/packing_slips/value_converters.h"
#include "fuzz/readers.h"

namespace {

void round_trip(const dilna::Decimal& value) {
  using dilna::Decimal;
  using dilna::fuzz::expect;
  const std::string text = value.to_string();
  expect(text.find_first_of("eE") == std::string::npos && text != "-0");
  const auto again = Decimal::parse(text);
  expect(again && *again == value && again->to_string() == text);
}

}  // namespace

void dilna::fuzz::decimal_text(std::string_view input) {
  using namespace dilna;
  const std::size_t split = input.find('\0');
  const std::string_view first = input.substr(0, split);
  const std::string_view second = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
  const auto a = Decimal::parse(first);
  const auto b = Decimal::parse(second);
  if (a) round_trip(*a);
  if (b) round_trip(*b);
  if (a && b)
    expect((*a < *b) == (a->key_bytes() < b->key_bytes()) && (*a == *b) == (a->key_bytes() == b->key_bytes()));
  (void)packing_slips::leading_number(first);
  for (const char type : {'N', 'Y'}) {
    (void)packing_slips::service_value(first, type);
    (void)packing_slips::form_value(first, type);
  }
}
