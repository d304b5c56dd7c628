#include "platform/core/Text.h"

#include <gtest/gtest.h>

namespace {

namespace text = platform::text;

// "中文😀ab": two CJK characters (1 unit each), one emoji outside the basic plane (2 units).
const std::string kMixed = "中文\xF0\x9F\x98\x80" "ab";

TEST(TextTest, CountsInUtf16CodeUnits) {
  struct Case {
    std::string s;
    std::size_t units;
  };
  const Case cases[] = {
      {"", 0}, {"abc", 3}, {"中文", 2}, {"\xF0\x9F\x98\x80", 2}, {kMixed, 6}, {"e\xCC\x81", 2},  // e + combining acute
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.s);
    EXPECT_EQ(text::length(c.s), c.units);
    EXPECT_EQ(text::toUtf16(c.s).size(), c.units);
    EXPECT_EQ(text::fromUtf16(text::toUtf16(c.s)), c.s);
  }
}

TEST(TextTest, SubstringsAndCharactersByUtf16Index) {
  EXPECT_EQ(text::substring(kMixed, 0, 2), "中文");
  EXPECT_EQ(text::substring(kMixed, 2, 2), "\xF0\x9F\x98\x80");
  EXPECT_EQ(text::substringFromIndex(kMixed, 4), "ab");
  EXPECT_EQ(text::substringToIndex(kMixed, 4), "中文\xF0\x9F\x98\x80");
  EXPECT_EQ(text::characterAt(kMixed, 1), u'文');
  EXPECT_EQ(text::characterAt(kMixed, 2), char16_t{0xD83D});  // high surrogate
  EXPECT_EQ(text::characterAt(kMixed, 3), char16_t{0xDE00});  // low surrogate
  EXPECT_EQ(text::characterAt(kMixed, 5), u'b');
}

TEST(TextTest, RangesBeyondTheEndAreClampedNeverFatal) {
  EXPECT_EQ(text::substring(kMixed, 4, 100), "ab");
  EXPECT_EQ(text::substring(kMixed, 6, 1), "");
  EXPECT_EQ(text::substring(kMixed, 1000, 5), "");
  EXPECT_EQ(text::substring(kMixed, 0, text::kNotFound), kMixed);
  EXPECT_EQ(text::substringToIndex("abc", 99), "abc");
  EXPECT_EQ(text::characterAt(kMixed, 6), char16_t{0});
  EXPECT_EQ(text::replaceRange("abc", {2, 50}, "Z"), "abZ");
  EXPECT_EQ(text::replaceRange("abc", {50, 5}, "Z"), "abcZ");
  EXPECT_EQ(text::rangeOf("abc", "c", 99), (text::Range{text::kNotFound, 0}));
}

TEST(TextTest, CuttingASurrogatePairLeavesAReplacementNotBrokenUtf8) {
  // Units 0..2 end inside the emoji: the half character becomes U+FFFD.
  const std::string cut = text::substring(kMixed, 0, 3);
  EXPECT_EQ(cut, "中文\xEF\xBF\xBD");
  EXPECT_TRUE(text::isValidUtf8(cut));
  EXPECT_EQ(text::substring(kMixed, 3, 3), "\xEF\xBF\xBD" "ab");
}

TEST(TextTest, FindsAndReplacesByUtf16Range) {
  const std::string s = "订单😀编号😀123";
  EXPECT_EQ(text::rangeOf(s, "编号"), (text::Range{4, 2}));
  EXPECT_EQ(text::rangeOf(s, "😀", 3), (text::Range{6, 2}));
  EXPECT_EQ(text::find(s, "123"), 8u);
  EXPECT_EQ(text::find(s, "xyz"), text::kNotFound);
  EXPECT_FALSE(text::rangeOf(s, "").found());
  EXPECT_TRUE(text::contains(s, "单😀编"));
  EXPECT_EQ(text::replaceRange(s, text::rangeOf(s, "编号"), "ID"), "订单😀ID😀123");
  EXPECT_EQ(text::replaceOccurrences("<0a1b 2c3d>", " ", ""), "<0a1b2c3d>");
  EXPECT_EQ(text::replaceOccurrences("abc", "", "x"), "abc");
  EXPECT_EQ(text::components("tok&42&x", "&"), (std::vector<std::string>{"tok", "42", "x"}));
  EXPECT_EQ(text::components("tok", "&"), (std::vector<std::string>{"tok"}));
}

TEST(TextTest, InvalidUtf8IsReadAsReplacementCharacters) {
  const std::string bad = "a\xFF" "b\xE4\xB8";  // a stray byte and a truncated CJK character
  EXPECT_FALSE(text::isValidUtf8(bad));
  EXPECT_EQ(text::length(bad), 5u);  // a, FFFD, b, FFFD, FFFD
  EXPECT_EQ(text::sanitizeUtf8(bad), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_TRUE(text::isValidUtf8(text::substring(bad, 0, 3)));
  EXPECT_EQ(text::sanitizeUtf8("\xC0\xAF"), "\xEF\xBF\xBD\xEF\xBF\xBD");  // overlong '/'
  EXPECT_EQ(text::sanitizeUtf8("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");  // encoded surrogate
  EXPECT_EQ(text::fromUtf16(u"\xD800x"), "\xEF\xBF\xBDx");  // lone surrogate in UTF-16
}

TEST(TextTest, TrimsThePlatformsWhitespaceSets) {
  EXPECT_EQ(text::trimWhitespace(" \t中文 a\xE3\x80\x80"), "中文 a");  // U+3000 ideographic space
  EXPECT_EQ(text::trimWhitespace("\n x \n"), "\n x \n");                // newlines are not white space here
  EXPECT_EQ(text::trimWhitespaceAndNewlines("\r\n x y\n\xC2\xA0"), "x y");
  EXPECT_EQ(text::trimWhitespace("   "), "");
  EXPECT_EQ(text::lowercaseAscii("AbC中Z"), "abc中z");
  EXPECT_EQ(text::uppercaseAscii("md5ÄB"), "MD5ÄB");
}

}  // namespace
