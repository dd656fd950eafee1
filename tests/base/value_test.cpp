#include "base/value.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/date.h"

namespace dilna {
namespace {

// One value of every kind, and a text too long to live inside the string itself.
std::vector<Value> one_of_each_kind() {
  const Date day = Date::ymd(2024, 3, 17);
  return {Value(),
          Value(true),
          Value(Int{-42}),
          Value(*Decimal::parse("-0.50")),
          Value(Text("Nováková")),
          Value(day),
          Value(DateTime(day, 8 * 3600 + 5 * 60)),
          Value(Text(std::string(100, 'x')))};
}

TEST(Value, ACopyHoldsTheSameKindAndValue) {
  for (const Value& original : one_of_each_kind()) {
    SCOPED_TRACE(original.to_string());
    auto source = std::make_unique<Value>(original);
    const Value copy(*source);
    source.reset();  // the copy owns what it holds
    EXPECT_EQ(copy, original);
    EXPECT_EQ(copy.storage().index(), original.storage().index());
  }
}

// Every value given to every other one, its own kind included, and each given to itself.
TEST(Value, AssignmentBetweenAnyTwoKindsTakesTheValueGiven) {
  const std::vector<Value> values = one_of_each_kind();
  for (const Value& given : values)
    for (const Value& before : values) {
      SCOPED_TRACE(before.to_string() + " <- " + given.to_string());
      Value target = before;
      target = given;
      EXPECT_EQ(target, given);
      EXPECT_EQ(target.storage().index(), given.storage().index());
    }
  for (const Value& original : values) {
    Value self = original;
    const Value& same = self;
    self = same;
    EXPECT_EQ(self, original);
  }
}

// A text given a shorter text keeps its room: a row's values are assigned again and again.
TEST(Value, ATextGivenAnotherTextKeepsItsRoom) {
  Value long_text(Text(std::string(100, 'x')));
  const char* room = long_text.get<Text>().data();
  const Value shorter("krátký");
  long_text = shorter;
  EXPECT_EQ(long_text.get<Text>(), "krátký");
  EXPECT_EQ(long_text.get<Text>().data(), room);
}

}  // namespace
}  // namespace dilna
