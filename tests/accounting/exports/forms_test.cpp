// Text forms of the document XML and the e-invoice, and the cleaning of file names.
#include <gtest/gtest.h>

#include "accounting/exports/isdoc/forms.h"
#include "accounting/exports/xml/frame.h"
#include "io/xml.h"

namespace dilna {
namespace {

using document_xml::Form;

// Halves round away from zero, so -5.495 gives -5,50 and 2.5 gives 3, and a negative value that
// rounds to zero loses its sign. An empty date keeps the ten characters of a filled one, with
// blanks for the digits. Text is trimmed at its ends, but inner line breaks stay.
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
  // Zero and false count as empty just as blank text and an unset date do.
  for (const Value& empty : {Value(Text("   ")), Value(Decimal(0)), Value(Int{0}), Value(Date{}), Value(false)})
    EXPECT_TRUE(document_xml::is_empty(empty));
}

// Unlike the document XML, these numbers take a decimal point. An empty date still yields text,
// with a single zero for the year.
TEST(IsdocForms, NumbersDatesAndFallbacks) {
  EXPECT_EQ(isdoc::number(Decimal::from_text("1439.895")), "1439.90");
  EXPECT_EQ(isdoc::number(Decimal::from_text("-0.004")), "0.00");
  EXPECT_EQ(isdoc::number(Decimal(123456789012345LL)), "123456789012345.00");
  EXPECT_EQ(isdoc::date_text(Date::ymd(2024, 3, 7)), "2024-03-07");
  EXPECT_EQ(isdoc::date_text(Date{}), "0-00-00");
  // The value is trimmed before it is judged, while the fallback is returned untouched, here as
  // one blank.
  EXPECT_EQ(isdoc::or_fallback("  ", " "), " ");
  EXPECT_EQ(isdoc::or_fallback(" x ", "0"), "x");
}

TEST(IsdocForms, FileNamesLoseAccentsAndSeparators) {
  // Only some accented letters are replaced: ľ and ô pass through. With both flags true, case and
  // spaces are kept.
  EXPECT_EQ(isdoc::dej_text_bez_cz("Žluťoučký kůň ľ ô", true, true), "Zlutoucky kun ľ ô");
  // With both flags false the text is put in capitals, its punctuation is dropped and the outer
  // blanks go, but the blank between the words stays.
  EXPECT_EQ(isdoc::dej_text_bez_cz(" Fa/č.1: (x) ", false, false), "FAC1 X");
  // The literal is split because a hex escape takes in every hex digit that follows, so the d
  // would become part of it. Both slashes and the control character each turn into an underscore.
  EXPECT_EQ(isdoc::safe_file_name("a/b\\c\x01"
                                  "d"),
            "a_b_c_d");
}

TEST(DocumentXmlHostNodes, ANodeIsCopiedWithItsSubtreeAndItsNamedAttributes) {
  // The attribute without a value is expected to be missing from the copy, like the one without a
  // name in `node`.
  HostNode child{Text("Poznamka"), Text("Vůz přistaven"), std::nullopt,
                 std::vector<HostAttribute>{{Text("typ"), Text("1")}, {Text("prazdny"), std::nullopt}}};
  // Used twice, as a child of `node` and on its own, to show that a node without a name is left
  // out at either level.
  HostNode nameless{std::nullopt, Text("ztraceno"), std::vector<HostNode>{{Text("Pod"), Text("x"), {}, {}}}, {}};
  HostNode node{Text("Extra"), std::nullopt, std::vector<HostNode>{child, nameless},
                std::vector<HostAttribute>{{Text("zdroj"), Text("host")}, {std::nullopt, Text("bez jména")}}};
  io::xml::Document document("Faktura");
  io::xml::Element head = document.root().add("Hlavicka");
  head.add("Cislo", "F1");
  document_xml::export_xml_head_other_add_element(head, node);
  document_xml::export_xml_head_other_add_element(head, nameless);  // skipped with its children

  // The bytes are parsed back, so the checks cover what a reader of the file would get.
  const io::xml::Parsed parsed = io::xml::parse(document.bytes("UTF-8"));
  ASSERT_TRUE(parsed.root) << parsed.error;
  const io::xml::Node& hlavicka = parsed.root->children.at(0);
  ASSERT_EQ(hlavicka.children.size(), 2U);  // the new element is the last child
  const io::xml::Node& extra = hlavicka.children[1];
  EXPECT_EQ(extra.name, "Extra");
  EXPECT_EQ(extra.own_text(), "");  // a value that is not a text: no text, children still copied
  EXPECT_EQ(extra.attributes, (std::vector<std::pair<std::string, std::string>>{{"zdroj", "host"}}));
  ASSERT_EQ(extra.children.size(), 1U);
  EXPECT_EQ(extra.children[0].text(), "Vůz přistaven");
  EXPECT_EQ(extra.children[0].attributes, (std::vector<std::pair<std::string, std::string>>{{"typ", "1"}}));
}

}  // namespace
}  // namespace dilna
