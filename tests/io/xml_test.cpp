#include "io/xml.h"

#include <gtest/gtest.h>

#include "base/codepage.h"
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

// A namespace error followed by a mere warning is still an error: the document is refused, under
// the error's own message.
TEST(Xml, JudgesADocumentByEveryErrorNotByTheLastMessage) {
  for (const char* text : {"<a x:y=\"1\"/>", "<a x:y=\"1\"><?xmlfoo?></a>", "<p:a/>"}) {
    const Parsed p = parse(text);
    EXPECT_FALSE(p.root) << text;
    EXPECT_NE(p.error.find("amespace"), std::string::npos) << text << ": " << p.error;
  }
  const std::string minimised = "<?xml version=\"1.\" encoding=\"mac\"?><a :=\"\"><?xml\xb9?></a>";
  EXPECT_FALSE(parse(minimised).root);
  EXPECT_TRUE(parse("<a xmlns:x=\"u\" x:y=\"1\"><?xmlfoo?></a>").root);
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
            "  <t>a&lt;b&gt;&amp;\"c\"&#13;&#10;\td</t>\n"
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

// Names from outside (a host's extension node, a vehicle card's member) must never make a file
// that no reader takes, nor carry markup into it.
TEST(XmlDocument, RefusesANameThatIsNoXmlName) {
  for (const char* name : {"", "a b", "a><b", "1a", "a\"/><Injected x=\"", "-x", "a:b:c", "a x=\"1\"/><b"}) {
    EXPECT_THROW(Document{name}, Error) << name;
    Document document("r");
    EXPECT_THROW(document.root().add(name), Error) << name;
    EXPECT_THROW(document.root().set_attribute(name, "v"), Error) << name;
    EXPECT_EQ(document.bytes("UTF-8"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r/>\n") << name;
  }
  Document document("ino:Extensions");
  document.root().set_attribute("xmlns:ino", "http://example.org/ino");
  document.root().add("Položka_1.a-b", "x");
  EXPECT_TRUE(parse(document.bytes("UTF-8")).root);
}

// A prefix is part of a name only where an element at or above it declares it: otherwise a
// namespace-aware reader refuses the file.
TEST(XmlDocument, RefusesAPrefixThatNothingDeclares) {
  for (const auto& [element, attribute] : std::vector<std::pair<const char*, const char*>>{
           {"Servis:Kod", "typ"}, {"Kod", "s:typ"}, {"xmlns:Kod", "typ"}}) {
    Document document("r");
    document.root().add(element).set_attribute(attribute, "x");
    EXPECT_THROW(document.bytes("UTF-8"), Error) << element << " " << attribute;
    EXPECT_THROW(document.bytes("windows-1250"), Error) << element << " " << attribute;
  }
  // Declared on the element itself or above it, and the reserved "xml": read back.
  Document declared("r");
  declared.root().set_attribute("xmlns:s", "http://example.org/s");
  declared.root().add("s:Kod").set_attribute("s:typ", "x");
  Element own = declared.root().add("t:Kod");
  own.set_attribute("xmlns:t", "http://example.org/t");
  own.set_attribute("xml:lang", "cs");
  EXPECT_TRUE(parse(declared.bytes("UTF-8")).root);
  EXPECT_TRUE(parse(declared.bytes("windows-1250")).root);
}

// A namespace declaration from outside (a host's extension node's attribute) is written only
// when a namespace-aware reader takes it; one it refuses is refused at once, as a name that is no
// XML name is, and the document stays as it was.
TEST(XmlDocument, RefusesANamespaceDeclarationThatAReaderRefuses) {
  struct Case {
    const char* name;
    const char* value;
    bool taken;
  };
  const std::vector<Case> cases = {
      {"xmlns:s", "", false},                                       // a prefix cannot be undeclared
      {"xmlns", "", true},                                          // the default namespace can
      {"xmlns:xml", "http://example.org/x", false},                 // "xml" has its own namespace
      {"xmlns:xml", "http://www.w3.org/XML/1998/namespace", true},  // ... and may say so
      {"xmlns:s", "http://www.w3.org/XML/1998/namespace", false},   // which no other prefix takes
      {"xmlns", "http://www.w3.org/XML/1998/namespace", false},
      {"xmlns:xmlns", "http://example.org/x", false},
      {"xmlns", "http://www.w3.org/2000/xmlns/", false},
      {"xmlns:s", "http://www.w3.org/2000/xmlns/", false},
      {"xmlns:s", "[", false},  // no URI reference
      {"xmlns", "a b", false},
      {"xmlns:s", "a\tb", false},
      {"xmlns:s", "a{b", false},
      {"xmlns:s", "http://example.org/\xC4\x8D", false},  // not ASCII
      {"xmlns:s", "u\xC8", true},                         // an odd byte is written "?": a query
      {"xmlns:s", "a&b#c", false},                        // the reader sees "a&#38;b#c"
      {"xmlns:s", "a&b", true},
      {"xmlns:s", "urn:x", true},
      {"xmlns:s", "x", true},  // relative: a warning only
      {"xmlns:s", "http://[::1]/a%20b?c#d", true},
  };
  for (const Case& c : cases) {
    Document document("r");
    if (c.taken) {
      document.root().set_attribute(c.name, c.value);
      const std::string bytes = document.bytes("UTF-8");
      EXPECT_TRUE(parse(bytes).root) << c.name << "=" << c.value << "\n" << bytes;
    } else {
      EXPECT_THROW(document.root().set_attribute(c.name, c.value), Error) << c.name << "=" << c.value;
      EXPECT_EQ(document.bytes("UTF-8"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r/>\n") << c.name;
    }
  }
  // A declaration set again is checked again, and a refused value leaves the one before.
  Document document("r");
  document.root().set_attribute("xmlns:s", "urn:first");
  EXPECT_THROW(document.root().set_attribute("xmlns:s", "a b"), Error);
  EXPECT_EQ(parse(document.bytes("UTF-8")).root->attribute("xmlns:s"), "urn:first");
}

// Two prefixes of one namespace make one attribute of two names: a reader refuses the pair.
TEST(XmlDocument, RefusesAnAttributeNamedTwiceThroughTwoPrefixes) {
  Document twice("r");
  twice.root().set_attribute("xmlns:a", "urn:u");
  twice.root().set_attribute("xmlns:b", "urn:u");
  Element element = twice.root().add("e");
  element.set_attribute("a:x", "1");
  element.set_attribute("b:x", "2");
  EXPECT_THROW(twice.bytes("UTF-8"), Error);
  // Another namespace, another local name, or a prefix redeclared below: distinct attributes.
  Document distinct("r");
  distinct.root().set_attribute("xmlns:a", "urn:u");
  distinct.root().set_attribute("xmlns:b", "urn:v");
  Element one = distinct.root().add("e");
  one.set_attribute("a:x", "1");
  one.set_attribute("b:x", "2");
  one.set_attribute("a:y", "3");
  Element inner = distinct.root().add("f");
  inner.set_attribute("xmlns:b", "urn:u");
  inner.set_attribute("a:x", "1");
  inner.set_attribute("xmlns:a", "urn:w");
  inner.set_attribute("b:x", "2");
  EXPECT_TRUE(parse(distinct.bytes("UTF-8")).root) << distinct.bytes("UTF-8");
}

// A name that windows-1250 lacks a character of cannot be written there: a character reference
// is no part of a name.
TEST(XmlDocument, RefusesAWindows1250FileWhoseNameTheCodePageLacks) {
  Document document("r");
  document.root().add("n中");
  EXPECT_THROW(document.bytes("windows-1250"), Error);
  EXPECT_TRUE(parse(document.bytes("UTF-8")).root);
  Document czech("r");
  czech.root().add("Žluť", "a");
  EXPECT_EQ(czech.bytes("windows-1250"),
            "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<r>\n  <\x8elu\x9d>a</\x8elu\x9d>\n</r>\n");
}

// Every text a document holds reads back: bytes that are not UTF-8 and the two non-characters
// U+FFFE and U+FFFF become "?", in either encoding; what windows-1250 lacks inside CDATA becomes
// "?" too, since a reference there would read as its own text.
TEST(XmlDocument, WritesOnlyCharactersThatReadBack) {
  struct Case {
    const char* text;
    const char* reads_as;
  };
  const Case cases[] = {
      {"\xC8"
       "ervenka",
       "?ervenka"},
      {"Ku\xE8"
       "era",
       "Ku?era"},
      {"a\xEF\xBF\xBE"
       "b",
       "a?b"},
      {"a\xEF\xBF\xBF"
       "b",
       "a?b"},
      {"\xED\xA0\x80x", "???x"},
      {"\xC0\xAFx", "??x"},
      {"čeština €", "čeština €"},
  };
  for (const Case& c : cases) {
    for (const char* encoding : {"UTF-8", "windows-1250"}) {
      Document document("r");
      document.root().add("t", c.text).set_attribute("a", c.text);
      document.root().add("c").add_cdata(c.text);
      const Parsed p = parse(document.bytes(encoding));
      ASSERT_TRUE(p.root) << c.text << " in " << encoding << ": " << p.error;
      EXPECT_EQ(p.root->at("t")->text(), c.reads_as) << encoding;
      EXPECT_EQ(p.root->at("t")->attribute("a"), c.reads_as) << encoding;
      EXPECT_EQ(p.root->at("c")->text(), c.reads_as) << encoding;
    }
  }
  Document document("r");
  document.root().add("c").add_cdata("Ǎ 中");
  EXPECT_EQ(parse(document.bytes("windows-1250")).root->at("c")->text(), "? ?");
}

// Raw CDATA bytes stand where the element holds them, untouched by the file's encoding, even
// when another text of the document holds the very same bytes.
TEST(XmlDocument, PutsRawCdataBytesAtTheirOwnPlace) {
  const std::string embedded = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Invoice>Řeřicha ]]> x</Invoice>";
  Document document("r");
  document.root().add("note", embedded);
  document.root().add("row").add_cdata_bytes(embedded);
  const std::string bytes = document.bytes("windows-1250");
  EXPECT_NE(bytes.find("<row><![CDATA[<?xml version=\"1.0\" encoding=\"UTF-8\"?><Invoice>\xc5]]>&#152;<![CDATA["
                       "e\xc5\x99"
                       "icha ]]]]><![CDATA[> x</Invoice>]]></row>"),
            std::string::npos)
      << bytes;
  EXPECT_NE(bytes.find("<note>&lt;?xml"), std::string::npos) << bytes;
  const Parsed utf8 = parse(Document("r").bytes("UTF-8"));
  EXPECT_TRUE(utf8.root);
  Document plain("r");
  plain.root().add("row").add_cdata_bytes(embedded);
  const Parsed p = parse(plain.bytes("UTF-8"));
  ASSERT_TRUE(p.root) << p.error;
  EXPECT_EQ(p.root->at("row")->text(), embedded);
}

// Raw UTF-8 bytes in a windows-1250 file: the bytes the code page leaves undefined ("Ř" is C5 98,
// "ň" C5 88, "Á" C3 81) stand between sections as references to the characters that code page reads
// for them, so a strict reader takes the file, and the text turned back into windows-1250 bytes is
// the embedded document as it was.
TEST(XmlDocument, RawBytesThatWindows1250LacksReadBackAsThoseBytes) {
  const std::string embedded = "<Invoice>\xc5\x98\x65ka, Plze\xc5\x88, \xc3\x81\r\n</Invoice>";
  Document document("r");
  document.root().add("row").add_cdata_bytes(embedded);
  const std::string bytes = document.bytes("windows-1250");
  EXPECT_NE(bytes.find("<row><![CDATA[<Invoice>\xc5]]>&#152;<![CDATA[eka, Plze\xc5]]>&#136;<![CDATA[, \xc3]]>"
                       "&#129;&#13;<![CDATA[\n</Invoice>]]></row>"),
            std::string::npos)
      << bytes;
  const Parsed p = parse(bytes);
  ASSERT_TRUE(p.root) << p.error;
  // What a reader of the host's code page does: each character back to its windows-1250 byte,
  // the undefined ones to the byte of the same number.
  std::string back;
  const std::string text = p.root->at("row")->text();
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      back += text[i++];
      continue;
    }
    const std::size_t length = lead >= 0xe0 ? 3 : 2;
    const std::string character = text.substr(i, length);
    i += length;
    if (lead == 0xc2 && codepage::undefined_in_cp1250(static_cast<unsigned char>(character[1])))
      back += character[1];
    else
      back += codepage::to_cp1250(character);
  }
  EXPECT_EQ(back, embedded);
}

}  // namespace
}  // namespace dilna::io::xml
