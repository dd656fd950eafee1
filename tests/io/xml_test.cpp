#include "io/xml.h"

#include <gtest/gtest.h>

#include "base/error.h"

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

// A built document: each element on its own line, two blanks a level, except inside an element
// that holds text, whose content goes out as it stands.
TEST(XmlDocument, IndentsElementsAndLeavesMixedContentAsItStands) {
  Document document("r");
  Element root = document.root();
  root.set_attribute("v", "1");
  root.add("empty");
  Element a = root.add("a", "x");
  a.set_attribute("k", "first");
  a.set_attribute("k", "second");  // replaced in its place
  Element mixed = root.add("m");
  mixed.add("b").add("c", "deep");
  mixed.add_text("tail");
  root.add("e").add("f").add("g");
  EXPECT_EQ(document.bytes("UTF-8"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<r v=\"1\">\n"
            "  <empty/>\n"
            "  <a k=\"second\">x</a>\n"
            "  <m><b><c>deep</c></b>tail</m>\n"
            "  <e>\n"
            "    <f>\n"
            "      <g/>\n"
            "    </f>\n"
            "  </e>\n"
            "</r>\n");
}

TEST(XmlDocument, EscapesTextAttributesAndCdata) {
  Document document("r");
  Element root = document.root();
  root.add("t", "a<b>&\"c\"\r\n\td");
  root.add("q").set_attribute("x", "a<b>&\"c\"\r\n\td");
  root.add("s").add_cdata("one]]>two");
  root.add("z").add_cdata("");
  EXPECT_EQ(document.bytes("UTF-8"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<r>\n"
            "  <t>a&lt;b&gt;&amp;\"c\"&#13;\n\td</t>\n"
            "  <q x=\"a&lt;b&gt;&amp;&quot;c&quot;&#13;&#10;&#9;d\"/>\n"
            "  <s><![CDATA[one]]]]><![CDATA[>two]]></s>\n"
            "  <z><![CDATA[]]></z>\n"
            "</r>\n");
}

TEST(XmlDocument, WritesAControlCharacterThatXmlForbidsAsAQuestionMark) {
  Document document("r");
  document.root()
      .add("t",
           "a\x01"
           "b\x1f")
      .set_attribute("x",
                     "c\x0b"
                     "d");
  document.root().add("s").add_cdata(
      "e\x02"
      "f");
  const std::string bytes = document.bytes("UTF-8");
  EXPECT_EQ(bytes,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<r>\n"
            "  <t x=\"c?d\">a?b?</t>\n"
            "  <s><![CDATA[e?f]]></s>\n"
            "</r>\n");
  EXPECT_EQ(parse(bytes).root->descendants("t").size(), 1u);
}

TEST(XmlDocument, StopsIndentingAtThirtyLevels) {
  Document document("r");
  Element e = document.root();
  for (int level = 1; level <= 32; ++level) e = e.add("e");
  const std::string bytes = document.bytes("UTF-8");
  EXPECT_NE(bytes.find("\n" + std::string(58, ' ') + "<e>\n"), std::string::npos);   // level 29
  EXPECT_NE(bytes.find("\n" + std::string(60, ' ') + "<e>\n"), std::string::npos);   // level 30
  EXPECT_NE(bytes.find("\n" + std::string(60, ' ') + "<e/>\n"), std::string::npos);  // level 32
  EXPECT_EQ(bytes.find(std::string(61, ' ')), std::string::npos);
  EXPECT_EQ(parse(bytes).root->descendants("e").size(), 32u);
}

TEST(XmlDocument, WritesWindows1250WithReferencesForWhatItLacks) {
  Document document("r");
  document.root().add("t", "žluť €ł 日").set_attribute("a", "č😀");
  EXPECT_EQ(document.bytes("windows-1250"),
            "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n"
            "<r>\n"
            "  <t a=\"\xe8&#128512;\">\x9e\x6c\x75\x9d \x80\xb3 &#26085;</t>\n"
            "</r>\n");
  EXPECT_THROW(document.bytes("latin-9"), Error);
}

TEST(XmlDocument, ABrokenByteNeverCutsAWindows1250FileShort) {
  Document document("r");
  document.root().add("t",
                      "a\xff"
                      "b");
  document.root().add("u", "c");
  EXPECT_EQ(document.bytes("windows-1250"),
            "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<r>\n  <t>a?b</t>\n  <u>c</u>\n</r>\n");
}

}  // namespace
}  // namespace dilna::io::xml
