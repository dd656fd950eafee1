/*
 * Checks how reply nodes become data: ParseDataSet turns the rows of a diffgram into an array of
 * objects, and ParseObjectIntoTemplateObject fills a copy of a prepared object. The last test
 * covers when ambroSOAPProxy creates its client.
 */
#include <gtest/gtest.h>

#include "distributors/soap/ambro_soap.h"
#include "distributors/soap/soap_proxy.h"
#include "support/test_host.h"

namespace dilna {
namespace {

// Returns a copy of the root, which outlives the parsed document; the text must be well formed,
// since the root is dereferenced at once.
io::xml::Node parsed(const std::string& text) { return *io::xml::parse(text).root; }

TEST(SoapDataSets, RowsOfADiffgramBecomeObjects) {
  const auto node = parsed(
      "<Result><xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element name=\"Parts\"/></xs:schema>"
      "<diffgr:diffgram xmlns:diffgr=\"urn:schemas-microsoft-com:xml-diffgram-v1\"><NewDataSet>"
      "<Parts><Code>A1</Code><Qty>2</Qty></Parts><Parts><Code>B&amp;2</Code><Qty></Qty></Parts>"
      "</NewDataSet></diffgr:diffgram></Result>");
  ambroSoap soap;
  const SoapValue rows = soap.ParseDataSet(node);
  ASSERT_TRUE(rows.is_array());
  ASSERT_EQ(rows.array().size(), 2u);
  EXPECT_EQ(rows.array()[0].object().get("Code")->text(), "A1");
  EXPECT_EQ(rows.array()[1].object().get("Code")->text(), "B&2");
  // An empty element stays a member with an empty text, so both rows have the same members.
  EXPECT_EQ(rows.array()[1].object().get("Qty")->text(), "");
  EXPECT_TRUE(soap.ParseDataSet(parsed("<Result/>")).array().empty());
}

TEST(SoapDataSets, ATemplateTakesTheValuesOfItsMembersInTheirKinds) {
  SoapObject inner;
  inner.add("City", Value("?"));
  SoapObject form;
  form.add("Name", Value(""));
  form.add("Count", Value(Int{0}));
  form.add("Kept", Value("stays"));
  form.add("Address", inner);
  ambroSoap soap;
  // Members match without regard to case but keep the template's spelling. The template's value
  // sets the kind, so "12" becomes a whole number because Count held one. Members missing from the
  // reply keep their value, and unknown ones are dropped.
  const SoapObject filled = soap.ParseObjectIntoTemplateObject(
      parsed("<r><name>Horák</name><COUNT>12</COUNT><Other>x</Other><Address><city>Kolín</city></Address></r>"), form);
  EXPECT_EQ(filled.get("Name")->text(), "Horák");
  EXPECT_EQ(filled.get("Count")->value(), Value(Int{12}));
  EXPECT_EQ(filled.get("Kept")->text(), "stays");
  EXPECT_EQ(filled.get("Address")->object().get("City")->text(), "Kolín");
  EXPECT_FALSE(filled.has("Other"));
}

TEST(SoapProxy, MakesAClientOnlyInModeZeroAndReportsAnUnreadableDescription) {
  testing::TempFolder folder;
  ambroSOAPProxy proxy(std::nullopt, false, (folder.path() / "missing.wsdl").string());
  // The client exists even though its description could not be read.
  ASSERT_TRUE(proxy.oSoap);
  EXPECT_TRUE(proxy.lError);
  EXPECT_NE(proxy.cErrorMsg, "");
  EXPECT_EQ(proxy.oSDL, nullptr);

  ambroSOAPProxy other(1, true);
  EXPECT_FALSE(other.oSoap);
  EXPECT_FALSE(other.LoadWSDL("x.wsdl"));
  EXPECT_TRUE(other.lError);
}

}  // namespace
}  // namespace dilna
