/*
 * Checks the conversion of UTF-8 texts to and from two one-byte code pages, Windows-1250 and
 * Kamenicky, against written-out byte values. The three letter strings serve the tests of both
 * pages, and the expected bytes follow their letters in order, so a letter added there needs its
 * byte in each expectation. The other cases cover characters a page lacks, broken UTF-8 and long
 * input.
 */
#include "base/codepage.h"

#include <gtest/gtest.h>

namespace dilna {
namespace {

using namespace codepage;

const std::string czech_small = "áčďéěíňóřšťúůýž";
const std::string czech_capital = "ÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ";
const std::string slovak = "ľĽĺĹôÔŕŔäÄ";

TEST(Windows1250, EncodesCzechAndSlovakLettersByteForByte) {
  EXPECT_EQ(to_cp1250(czech_small), "\xE1\xE8\xEF\xE9\xEC\xED\xF2\xF3\xF8\x9A\x9D\xFA\xF9\xFD\x9E");
  EXPECT_EQ(to_cp1250(czech_capital), "\xC1\xC8\xCF\xC9\xCC\xCD\xD2\xD3\xD8\x8A\x8D\xDA\xD9\xDD\x8E");
  EXPECT_EQ(to_cp1250(slovak), "\xBE\xBC\xE5\xC5\xF4\xD4\xE0\xC0\xE4\xC4");
  EXPECT_EQ(to_cp1250("Cena 100 € § „x“"), "Cena 100 \x80 \xA7 \x84x\x93");
  // The e is written as an escape because a bare e is a hex digit and would join the escape before
  // it.
  EXPECT_EQ(from_cp1250("\xC8\x65\x9A\x74ina"), "Čeština");
  EXPECT_EQ(from_cp1250(to_cp1250(czech_small + czech_capital + slovak)), czech_small + czech_capital + slovak);
}

TEST(Windows1250, ReplacesWhatTheCodePageLacks) {
  EXPECT_EQ(to_cp1250("Peña ✓ ž"), "Pe?a ? \x9E");
  EXPECT_EQ(to_cp1250_xml("Peña ✓ ž"), "Pe&#241;a &#10003; \x9E");
  // A character beyond 16 bits takes four bytes in UTF-8 but must give one reference, not one per
  // byte or per half.
  EXPECT_EQ(to_cp1250_xml("😀"), "&#128512;");
  // Bytes that are not UTF-8 cannot become a reference; each is one "?".
  EXPECT_EQ(to_cp1250("a\xFF\xC4"), "a??");
  // The last two bytes begin a three-byte character that is never finished, so each counts as a
  // broken byte.
  EXPECT_EQ(to_cp1250_xml("a\xE2\x82"), "a??");
  // The five bytes Windows-1250 leaves undefined.
  EXPECT_EQ(from_cp1250("\x81\x83\x88\x90\x98"
                        "A"),
            "?????A");
  // Long texts cross the converter's buffer without losing a byte.
  std::string long_text;
  // Each round adds four bytes of UTF-8 and expects two back, so 12000 bytes go in and 6000 come
  // out.
  for (int i = 0; i < 3000; ++i) long_text += "žñ";
  std::string expected;
  for (int i = 0; i < 3000; ++i) expected += "\x9E?";
  EXPECT_EQ(to_cp1250(long_text), expected);
  EXPECT_EQ(to_cp1250(""), "");
}

TEST(Kamenicky, EncodesCzechAndSlovakLettersByteForByte) {
  EXPECT_EQ(to_kamenicky(czech_small), "\xA0\x87\x83\x82\x88\xA1\xA4\xA2\xA9\xA8\x9F\xA3\x96\x98\x91");
  EXPECT_EQ(to_kamenicky(czech_capital), "\x8F\x80\x85\x90\x89\x8B\xA5\x95\x9E\x9B\x86\x97\xA6\x9D\x92");
  EXPECT_EQ(to_kamenicky(slovak), "\x8C\x9C\x8D\x8A\x93\xA7\xAA\xAB\x84\x8E");
  EXPECT_EQ(to_kamenicky("Peña €"), "Pe?a ?");
  EXPECT_EQ(from_kamenicky("\x80\x65\xA8tina"), "Čeština");
}

TEST(Kamenicky, EveryByteRoundTrips) {
  std::string all;
  // The round trip holds only if each of the 256 bytes, zero included, has a character of its own:
  // two bytes sharing one could not both come back.
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  std::string utf8 = from_kamenicky(all);
  EXPECT_EQ(to_kamenicky(utf8), all);
  EXPECT_EQ(from_kamenicky("\xC4\xDB\xF8"), "─█°");
}

}  // namespace
}  // namespace dilna
