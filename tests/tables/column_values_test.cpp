// A stored decimal reads back as the very number that parsing its text gives: the same value
// and the same places, whether the text is the store's own or one another program wrote.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "tables/layout.h"
#include "tables/store.h"

namespace dilna::testing {
namespace {

// A decimal's encoding, which keeps its places: 1.50 and 1.5 are equal but not the same.
std::array<std::uint64_t, 2> encoding(const Decimal& d) {
  std::array<std::uint64_t, 2> bits{};
  static_assert(sizeof bits == sizeof d);
  std::memcpy(bits.data(), &d, sizeof bits);
  return bits;
}

TEST(ColumnValues, DecimalTextsReadAsTheirParsedNumbers) {
  Connection memory(nullptr);
  constexpr FieldInfo amount{"castka", FieldKind::decimal, 14, 2};
  const std::string texts[] = {
      "0",
      "0.00",
      "-0.00",
      "12.50",
      "-12.50",
      "007.10",
      "0.0001",
      "999999999999.99",
      "123456789012345678",
      "-1234567890123456.78",  // 18 digits: the most read directly
      "1234567890123456789",
      "12345678901234567.891",  // 19 digits: parsed
      "5.",
      ".5",
      "1e5",
      " 1.5 ",
      "12,50",
      "+3",
      "1.2.3",
      "-",
      "abc",
      "",
  };
  for (const std::string& text : texts) {
    Statement& s = memory.prepare("SELECT ?1");
    Reset reset(s);
    s.bind(1, text);
    ASSERT_TRUE(s.step());
    const Value read = column_value(s, 0, amount);
    ASSERT_TRUE(read.is<Decimal>()) << text;
    const Decimal expected = Decimal::parse(text).value_or(Decimal());
    EXPECT_EQ(encoding(read.get<Decimal>()), encoding(expected)) << text;
  }
}

TEST(ColumnValues, AWholeNumberInADecimalColumnReadsAsThatNumber) {
  Connection memory(nullptr);
  constexpr FieldInfo amount{"castka", FieldKind::decimal, 14, 2};
  Statement& s = memory.prepare("SELECT 42, -7");
  Reset reset(s);
  ASSERT_TRUE(s.step());
  EXPECT_EQ(encoding(column_value(s, 0, amount).get<Decimal>()), encoding(Decimal(42)));
  EXPECT_EQ(encoding(column_value(s, 1, amount).get<Decimal>()), encoding(Decimal(-7)));
}

TEST(ColumnValues, NullReadsAsTheFieldsEmptyValueAndAnEmptyTextAsEmpty) {
  Connection memory(nullptr);
  const FieldInfo fields[] = {
      {"nazev", FieldKind::text, 20},        {"popis", FieldKind::memo},      {"pocet", FieldKind::integer},
      {"castka", FieldKind::decimal, 14, 2}, {"kusy", FieldKind::decimal, 5}, {"datum", FieldKind::date},
      {"cas", FieldKind::datetime},          {"platne", FieldKind::logical},
  };
  Statement& s = memory.prepare("SELECT NULL, ''");
  Reset reset(s);
  ASSERT_TRUE(s.step());
  for (const FieldInfo& f : fields) {
    EXPECT_EQ(column_value(s, 0, f), empty_value(f.kind)) << f.name;
    if (f.kind == FieldKind::text || f.kind == FieldKind::memo) {
      EXPECT_EQ(column_value(s, 1, f), Value(Text())) << f.name;
    }
  }
  EXPECT_EQ(column_value(s, 1, fields[5]), Value(Date()));
}

}  // namespace
}  // namespace dilna::testing
