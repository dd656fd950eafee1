/*
 * Checks both directions between typed values and their texts: value2string and money2string
 * write, string2value reads. Reading needs a target value, because a text alone does not say which
 * kind it should become. The last test lets string2value take that kind from a member of a record
 * and store the result there.
 */
#include <gtest/gtest.h>

#include "application/value_texts.h"
#include "base/error.h"

namespace dilna {
namespace {

TEST(ValueTexts, ValuesAsText) {
  // A third comes out with five decimal places, and trailing zeros go, so -12.3400 gives -12.34.
  // An empty date keeps its dashes, while a null value gives an empty text.
  const std::pair<Value, const char*> cases[] = {
      {Value(Decimal::from_text("2.5")), "2.5"},
      {Value(Decimal(1) / Decimal(3)), "0.33333"},
      {Value(Decimal::from_text("-12.3400")), "-12.34"},
      {Value(Decimal::from_text("0.12345")), "0.12345"},
      {Value(Int{42}), "42"},
      {Value(true), ".T."},
      {Value(false), ".F."},
      {Value(Date::ymd(2024, 3, 7)), "2024-03-07"},
      {Value(Date{}), "    -  -  "},
      {Value(DateTime(Date::ymd(2024, 3, 7), 8 * 3600 + 5 * 60 + 9)), "2024-03-07T08:05:09"},
      {Value("text "), "text "},
      {Value(), ""},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(value2string(value), text) << value.to_string();
  EXPECT_EQ(value2string(Value(Decimal::from_text("2.5")), ","), "2,5");
  EXPECT_EQ(value2string(Value(Decimal::from_text("2.5")), ";"), "2.5");
  EXPECT_EQ(money2string(Decimal::from_text("1.2345")), "1.23");
  // The tie at the third place goes away from zero: 1.005 becomes 1.01 and then takes the comma.
  EXPECT_EQ(money2string(Decimal::from_text("1.005"), ","), "1,01");
}

TEST(ValueTexts, TextsAsValuesOfTheTargetsKind) {
  struct Case {
    const char* text;
    Value target;
    Value expected;
  };
  // The target supplies the kind: "7,6" rounds to 8 for an integer, "abc" gives zero for a
  // decimal, and "1" does not count as true. The 29109 seconds are 8 * 3600 + 5 * 60 + 9.
  const Case cases[] = {
      {"1,5", Value(Decimal()), Value(Decimal::from_text("1.5"))},
      {"1.5", Value(Decimal()), Value(Decimal::from_text("1.5"))},
      {" -12.75 Kč", Value(Decimal()), Value(Decimal::from_text("-12.75"))},
      {"abc", Value(Decimal()), Value(Decimal())},
      {"7,6", Value(Int{0}), Value(Int{8})},
      {".t.", Value(false), Value(true)},
      {"1", Value(false), Value(false)},
      {"2024-03-07", Value(Date{}), Value(Date::ymd(2024, 3, 7))},
      {"    -  -  ", Value(Date::ymd(2020, 1, 1)), Value(Date{})},
      {"2024-03-07T08:05:09", Value(DateTime{}), Value(DateTime(Date::ymd(2024, 3, 7), 29109))},
      {"as is ", Value("x"), Value("as is ")},
  };
  for (const Case& c : cases) EXPECT_EQ(string2value(c.text, c.target), c.expected) << c.text;

  // A date in any other form is an error for the caller.
  EXPECT_THROW(string2value("07.03.2024", Value(Date{})), Error);
  // What value2string writes reads back.
  for (const Value& v : {Value(Decimal::from_text("-3.25")), Value(Date::ymd(1999, 12, 31)), Value(true)})
    EXPECT_EQ(string2value(value2string(v), v), v);
}

TEST(ValueTexts, SetsARecordsMemberInItsOwnKind) {
  Record record;
  // The member holds an Int beforehand, so the text "3" must end up as Int 3 and not as a text.
  record.set("o_pohled", Int{0});
  EXPECT_EQ(string2value("3", record, "o_pohled"), Value(Int{3}));
  EXPECT_EQ(record.value("o_pohled"), Value(Int{3}));
}

}  // namespace
}  // namespace dilna
