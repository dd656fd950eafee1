#include "io/xml.h"

#include <gtest/gtest.h>

namespace dilna::io::xml {
namespace {

TEST(Xml, KeepsNamesAsWrittenAndDropsIndentation) {
  const Parsed p = parse(
      "<?xml version=\"1.0\"?>\n<s:Envelope xmlns:s=\"urn:e\">\n  <s:Body>\n    <a x=\"1\">t &amp; u</a>\n"
      "  </s:Body>\n</s:Envelope>");
  ASSERT_TRUE(p.root) << p.error;
  EXPECT_EQ(p.root->name, "s:Envelope");
  EXPECT_EQ(p.root->attribute("xmlns:s"), "urn:e");
  ASSERT_EQ(p.root->children.size(), 1u);
  const Node& body = p.root->children[0];
  EXPECT_EQ(body.prefix(), "s");
  EXPECT_EQ(body.local_name(), "Body");
  ASSERT_EQ(body.children.size(), 1u);
  EXPECT_EQ(body.children[0].text(), "t & u");
  EXPECT_EQ(body.children[0].attribute("x"), "1");
  EXPECT_EQ(p.root->descendants("Body", true).size(), 1u);
  EXPECT_TRUE(p.root->descendants("Body").empty());
}

TEST(Xml, KeepsASingleBlankThatIsAnElementsWholeContent) {
  const Parsed p = parse("<r>\n  <a> </a>\n  <b>x<c>y</c>z</b>\n  <d><![CDATA[ ]]></d>\n</r>");
  ASSERT_TRUE(p.root) << p.error;
  ASSERT_EQ(p.root->children.size(), 3u);  // the indentation between them is gone
  EXPECT_EQ(p.root->at("a")->text(), " ");
  EXPECT_EQ(p.root->at("b")->text(), "xyz");
  EXPECT_EQ(p.root->at("b")->own_text(), "xz");
  EXPECT_EQ(p.root->at("b/c")->text(), "y");
  EXPECT_EQ(p.root->at("d")->text(), " ");
  EXPECT_EQ(p.root->at("b/x"), nullptr);
}

TEST(Xml, NeverResolvesExternalEntities) {
  const Parsed p =
      parse("<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/hostname\">]><r>a&x;b</r>");
  ASSERT_TRUE(p.root) << p.error;
  EXPECT_EQ(p.root->text(), "ab");
}

TEST(Xml, ReadsTheDeclaredEncoding) {
  const Parsed p = parse("<?xml version=\"1.0\" encoding=\"windows-1250\"?><r>\x9e\x6c\x75\x9d</r>");
  ASSERT_TRUE(p.root) << p.error;
  EXPECT_EQ(p.root->text(), "žluť");
}

TEST(Xml, ReportsMalformedAndTruncatedDocuments) {
  for (const char* text : {"", "<a><b></a>", "<a>", "not xml"}) {
    const Parsed p = parse(text);
    EXPECT_FALSE(p.root) << text;
    EXPECT_FALSE(p.error.empty()) << text;
  }
}

TEST(Xml, WritesEscapedText) {
  Node n{Node::Kind::element, "a", {}, {{"q", "\"<&"}}, {Node{Node::Kind::text, {}, "1 < 2 & 3", {}, {}}}};
  EXPECT_EQ(to_xml(n), "<a q=\"&quot;&lt;&amp;\">1 &lt; 2 &amp; 3</a>");
  EXPECT_EQ(escape("it's"), "it&apos;s");
}

TEST(Xml, AWrittenTreeReadsBackWithItsLineBreaksAndTabs) {
  // A reader turns a raw CR in text into LF, and a raw tab, LF or CR in an attribute into a
  // blank; the written copy of a reply must read as the reply did.
  const Parsed read = parse("<a b=\"x&#10;y&#9;z&#13;\">one&#13;\ntwo\tthree</a>");
  ASSERT_TRUE(read.root);
  EXPECT_EQ(read.root->attribute("b"), "x\ny\tz\r");
  EXPECT_EQ(read.root->text(), "one\r\ntwo\tthree");
  const std::string written = to_xml(*read.root);
  EXPECT_EQ(written, "<a b=\"x&#10;y&#9;z&#13;\">one&#13;\ntwo\tthree</a>");
  const Parsed again = parse(written);
  ASSERT_TRUE(again.root);
  EXPECT_EQ(again.root->attribute("b"), "x\ny\tz\r");
  EXPECT_EQ(again.root->text(), "one\r\ntwo\tthree");
}

TEST(Xml, ANamespaceDeclarationReadsLikeAnyAttribute) {
  // The parser keeps "&" in a declaration as a reference; the tree holds the character, so
  // that the written copy does not escape it a second time.
  const Parsed read = parse("<p xmlns=\"urn:a?x=1&amp;y=2\" xmlns:q=\"urn:b?c=&#38;\" q:r=\"1&amp;2\"/>");
  ASSERT_TRUE(read.root) << read.error;
  EXPECT_EQ(read.root->attribute("xmlns"), "urn:a?x=1&y=2");
  EXPECT_EQ(read.root->attribute("xmlns:q"), "urn:b?c=&");
  EXPECT_EQ(read.root->attribute("q:r"), "1&2");
  const std::string written = to_xml(*read.root);
  EXPECT_EQ(written, "<p xmlns=\"urn:a?x=1&amp;y=2\" xmlns:q=\"urn:b?c=&amp;\" q:r=\"1&amp;2\"/>");
  EXPECT_EQ(to_xml(*parse(written).root), written);
}

}  // namespace
}  // namespace dilna::io::xml
