// Text forms of the document XML and the e-invoice, and the cleaning of file names.
#include <gtest/gtest.h>

#include "accounting/exports/isdoc/forms.h"
#include "accounting/exports/xml/frame.h"

namespace dilna {
namespace {

using document_xml::Form;

TEST(DocumentXmlForms, NumbersCarryACommaAndEveryDigit) {
  struct Case {
    Form form;
    Value value;
    int decimals;
    const char* text;
  };
  const Case cases[] = {
      {Form::number, Decimal::from_text("1234.5"), 2, "1234,50"},
      {Form::number, Decimal(21), 4, "21,0000"},
      {Form::number, Decimal::from_text("-5.495"), 2, "-5,50"},
      {Form::number, Decimal::from_text("-0.001"), 2, "0,00"},
      {Form::number, Decimal(10000000), 4, "10000000,0000"},  // wider than number (12, 4)
      {Form::number, Decimal(-1000000), 4, "-1000000,0000"},
      {Form::integer, Value(Int{100}), 0, "100"},  // Dod_List of integer (2)
      {Form::integer, Decimal::from_text("2.5"), 0, "3"},
      {Form::integer, Value(Int{0}), 0, "0"},
      {Form::date, Date::ymd(2024, 3, 7), 0, "07.03.2024"},
      {Form::date, Date{}, 0, "  .  .    "},
      {Form::date, DateTime(Date::ymd(2024, 3, 7), 3600), 0, "07.03.2024"},
      {Form::logical, true, 0, "T"},
      {Form::logical, false, 0, "F"},
      {Form::text, Text("  FV 1  "), 0, "FV 1"},
      {Form::text, Text("řádek 1\r\nřádek 2 "), 0, "řádek 1\r\nřádek 2"},
  };
  for (const Case& c : cases) EXPECT_EQ(document_xml::form_text(c.form, c.value, c.decimals), c.text) << c.text;
  for (const Value& empty : {Value(Text("   ")), Value(Decimal(0)), Value(Int{0}), Value(Date{}), Value(false)})
    EXPECT_TRUE(document_xml::is_empty(empty));
}

TEST(IsdocForms, NumbersDatesAndFallbacks) {
  EXPECT_EQ(isdoc::number(Decimal::from_text("1439.895")), "1439.90");
  EXPECT_EQ(isdoc::number(Decimal::from_text("-0.004")), "0.00");
  EXPECT_EQ(isdoc::number(Decimal(123456789012345LL)), "123456789012345.00");
  EXPECT_EQ(isdoc::date_text(Date::ymd(2024, 3, 7)), "2024-03-07");
  EXPECT_EQ(isdoc::date_text(Date{}), "0-00-00");
  EXPECT_EQ(isdoc::or_fallback("  ", " "), " ");
  EXPECT_EQ(isdoc::or_fallback(" x ", "0"), "x");
}

TEST(IsdocForms, FileNamesLoseAccentsAndSeparators) {
  EXPECT_EQ(isdoc::dej_text_bez_cz("Žluťoučký kůň ľ ô", true, true), "Zlutoucky kun ľ ô");
  EXPECT_EQ(isdoc::dej_text_bez_cz(" Fa/č.1: (x) ", false, false), "FAC1 X");
  EXPECT_EQ(isdoc::safe_file_name("a/b\\c\x01"
                                  "d"),
            "a_b_c_d");
}

}  // namespace
}  // namespace dilna
