/*
 * Checks text functions that count in UTF-8 characters rather than bytes: cutting, padding,
 * changing case, trimming, matching, splitting and repairing. Positions start at 0, and a range
 * beyond the end gives a shorter or empty text instead of an error. Broken bytes count as one
 * character each and pass through cutting and case changes unaltered. The closing test covers the
 * readable form of each kind of Value.
 */
#include "base/text.h"

#include <gtest/gtest.h>

#include "base/value.h"

namespace dilna {
namespace {

using namespace text;

TEST(Text, CountsCharactersNotBytes) {
  const std::string word = "Žluťoučký kůň";  // 13 characters, 19 bytes
  EXPECT_EQ(length(word), 13u);
  EXPECT_EQ(left(word, 4), "Žluť");
  EXPECT_EQ(right(word, 3), "kůň");
  EXPECT_EQ(right(word, 50), word);
  EXPECT_EQ(mid(word, 3, 4), "ťouč");
  // Without a count the rest of the text is taken.
  EXPECT_EQ(mid(word, 10), "kůň");
  EXPECT_EQ(mid(word, 40, 2), "");
  EXPECT_EQ(char_at(word, 11), "ů");
  EXPECT_EQ(char_at(word, 13), "");
  EXPECT_EQ(at(word, "kůň"), 10u);
  EXPECT_EQ(at("čača", "a"), 1u);
  // The search starts at character 2 and passes over the a at 1, but the result still counts from
  // the beginning of the text.
  EXPECT_EQ(at("čača", "a", 2), 3u);
  EXPECT_FALSE(at("čača", "x"));
  // An empty text to look for counts as not found, not as found at the start.
  EXPECT_FALSE(at("čača", ""));
}

TEST(Text, PadsAndCutsToAWidthInCharacters) {
  EXPECT_EQ(padded("Říp", 5), "Říp  ");
  EXPECT_EQ(padded("Říčany", 3), "Říč");
  EXPECT_EQ(padded("", 2), "  ");
  EXPECT_EQ(padded_left("Říp", 5), "  Říp");
  // A text that is too long loses its beginning here, while padded cuts the end.
  EXPECT_EQ(padded_left("123456", 4), "3456");
  EXPECT_EQ(repeat("ž-", 3), "ž-ž-ž-");
}

TEST(Text, ChangesCaseOfCzechAndSlovakLetters) {
  // The two strings must keep the same letters in the same order, because each serves as the
  // expected result for the other.
  const std::string small = "áčďéěíľĺňóôŕřšťúůýžä";
  const std::string capital = "ÁČĎÉĚÍĽĹŇÓÔŔŘŠŤÚŮÝŽÄ";
  EXPECT_EQ(upper(small), capital);
  EXPECT_EQ(lower(capital), small);
  EXPECT_EQ(upper("Příliš žluťoučký kůň úpěl ďábelské ódy"), "PŘÍLIŠ ŽLUŤOUČKÝ KŮŇ ÚPĚL ĎÁBELSKÉ ÓDY");
  EXPECT_EQ(lower("ŠKODA Octavia 1.9 TDI"), "škoda octavia 1.9 tdi");
  // Letters without a case partner, symbols and digits stay.
  EXPECT_EQ(upper("ß×÷µ 42 §"), "ß×÷µ 42 §");
  EXPECT_EQ(lower("ß×÷µ 42 §"), "ß×÷µ 42 §");
  EXPECT_TRUE(equal_ignoring_case("Čížek", "ČÍŽEK"));
  EXPECT_FALSE(equal_ignoring_case("Čížek", "Cizek"));
}

TEST(Text, TrimsAndComparesWithTrailingBlanksIgnored) {
  EXPECT_EQ(trim(" \tABC \t"), "ABC");
  EXPECT_EQ(trim("   "), "");
  EXPECT_EQ(rtrim("  A  "), "  A");
  EXPECT_EQ(ltrim("  A  "), "A  ");
  EXPECT_TRUE(equal_trimmed("  12 ", "12"));

  struct Case {
    const char* s;
    const char* pattern;
    bool whole;
    bool prefix;
  };
  // Trailing blanks of either text do not count, so "ABC" even begins with "ABC  ". Leading blanks
  // do count. An empty pattern is a prefix of "ABC" but not the whole of it.
  const Case cases[] = {
      {"ABC", "ABC", true, true},   {"ABC   ", "ABC", true, true}, {"ABC", "ABC  ", true, true},
      {"ABCD", "ABC", false, true}, {"ABC", "ABCD", false, false}, {"ABC", "", false, true},
      {"", "", true, true},         {" ABC", "ABC", false, false}, {"AB C", "AB ", false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(matches(c.s, c.pattern, Match::whole), c.whole) << '"' << c.s << "\" \"" << c.pattern << '"';
    EXPECT_EQ(matches(c.s, c.pattern, Match::prefix), c.prefix) << '"' << c.s << "\" \"" << c.pattern << '"';
  }
  EXPECT_TRUE(starts_with("New12345678", "New"));
  EXPECT_FALSE(starts_with("Ne", "New"));
}

TEST(Text, SplitsAndReplaces) {
  // Two separators in a row leave an empty piece between them, and an empty text still gives one
  // piece, so the result can be indexed at 0.
  EXPECT_EQ(split("a;b;;c", ";"), (std::vector<std::string>{"a", "b", "", "c"}));
  EXPECT_EQ(split("", ";"), (std::vector<std::string>{""}));
  EXPECT_EQ(split("a::b", "::"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(split("abc", ""), (std::vector<std::string>{"abc"}));
  EXPECT_EQ(replace_all("a.b.c", ".", "::"), "a::b::c");
  // The search runs from the left and goes on behind the replaced part: the first two letters
  // become b, and the third stays.
  EXPECT_EQ(replace_all("aaa", "aa", "b"), "ba");
  EXPECT_EQ(replace_all("abc", "", "x"), "abc");
}

TEST(Text, CountsBrokenBytesAsCharacters) {
  EXPECT_TRUE(valid_utf8("Čeština €"));
  // The literal is split because b is a hex digit and would otherwise join the escape before it.
  // The six characters are a, C4, b, FF, E2 and 82, which is why the repaired text has four
  // question marks.
  const std::string broken =
      "a\xC4"
      "b\xFF\xE2\x82";  // cut sequences and a byte that is never UTF-8
  EXPECT_FALSE(valid_utf8(broken));
  EXPECT_EQ(repaired_utf8(broken), "a?b???");
  EXPECT_EQ(length(broken), 6u);
  // Cutting keeps the broken byte as it is; only repaired_utf8 replaces it.
  EXPECT_EQ(left(broken, 2), "a\xC4");
  for (const char* bad : {"\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\x80"})
    EXPECT_FALSE(valid_utf8(bad)) << "overlong, surrogate, too large or stray";
  EXPECT_EQ(upper(broken),
            "A\xC4"
            "B\xFF\xE2\x82");
}

TEST(Value, PrintsEachKindReadably) {
  EXPECT_EQ(Value().to_string(), ".NULL.");
  EXPECT_EQ(Value(true).to_string(), ".T.");
  EXPECT_EQ(Value(false).to_string(), ".F.");
  EXPECT_EQ(Value(Int{-42}).to_string(), "-42");
  // -1250 at two decimals is -12.50, and the trailing zero is not printed.
  EXPECT_EQ(Value(Decimal::from_scaled(-1250, 2)).to_string(), "-12.5");
  EXPECT_EQ(Value("Brno").to_string(), "Brno");
  EXPECT_EQ(Value(Date::ymd(2024, 3, 17)).to_string(), "2024-03-17");
  EXPECT_EQ(Value(DateTime::from_unix(0)).to_string(), "1970-01-01T00:00:00");
  // Null is a state of its own: neither an empty text nor an empty date equals it.
  EXPECT_NE(Value(), Value(""));
  EXPECT_NE(Value(Date()), Value());
}

}  // namespace
}  // namespace dilna
