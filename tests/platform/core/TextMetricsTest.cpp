#include "platform/core/TextMetrics.h"

#include <limits>

#include "support/AppTest.h"

namespace {

using platform::TextMetrics;
using platform::TextSize;

constexpr double kUnlimited = std::numeric_limits<double>::infinity();

class TextMetricsTest : public vorn::test::AppTest {};

TEST_F(TextMetricsTest, CharacterWidthsScaleWithTheFont) {
  struct Case {
    char32_t c;
    double width;  // at 10 points
  };
  const Case cases[] = {
      {U'a', 5},   {U'W', 5},     {U'1', 5},      {U' ', 5},       {U'\t', 20},    {U'中', 10},
      {U'，', 10}, {U'（', 10},   {U'ア', 10},    {U'한', 10},     {U'Ａ', 10},    {U'😀', 10},
      {U'é', 5},   {0x0301, 0},   {0x200B, 0},    {U'\x07', 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<unsigned>(c.c));
    EXPECT_DOUBLE_EQ(TextMetrics::characterWidth(c.c, 10), c.width);
    EXPECT_DOUBLE_EQ(TextMetrics::characterWidth(c.c, 20), 2 * c.width);
  }
  EXPECT_DOUBLE_EQ(TextMetrics::characterWidth(U'中', 0), 0);
  EXPECT_DOUBLE_EQ(TextMetrics::lineHeight(15), 18);
  EXPECT_DOUBLE_EQ(TextMetrics::width("订单abc", 14), 49);
  EXPECT_DOUBLE_EQ(TextMetrics::width("\xFF", 14), 7);  // a broken byte measures as one narrow character
}

TEST_F(TextMetricsTest, WrapsAtBlanksAndBesideWideCharacters) {
  struct Case {
    const char* text;
    double width;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", 100, {}},
      {"hello world", kUnlimited, {"hello world"}},
      {"hello world", 50, {"hello", "world"}},   // 5 + blank hangs, then 5
      {"hello world", 30, {"hello", "world"}},
      {"hello world", 20, {"hell", "o", "worl", "d"}},  // a word alone wider than the line is cut
      {"helloworld", 25, {"hello", "world"}},
      {"中文中文中", 40, {"中文中文", "中"}},
      {"中文abc", 30, {"中文", "abc"}},
      {"ab中文", 25, {"ab中", "文"}},
      {"a\nb", 100, {"a", "b"}},
      {"a\r\n\nb\n", 100, {"a", "", "b"}},
      {"中", 1, {"中"}},                          // at least one character a line
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TextMetrics::lines(c.text, 10, c.width), c.lines);
  }
}

TEST_F(TextMetricsTest, BoundingSizeIsTheWidestLineAndTheLineCount) {
  EXPECT_EQ(TextMetrics::boundingSize("", 14, 100), (TextSize{0, 0}));
  EXPECT_EQ(TextMetrics::boundingSize("中文中文中", 10, 40), (TextSize{40, 24}));
  EXPECT_EQ(TextMetrics::boundingSize("中文中文中", 10, kUnlimited), (TextSize{50, 12}));
  EXPECT_EQ(TextMetrics::boundingSize("中文中文中", 10, 0), (TextSize{50, 12}));
  EXPECT_EQ(TextMetrics::boundingSize("hello world", 10, 50), (TextSize{25, 24}));  // hanging blank not counted
  EXPECT_EQ(TextMetrics::boundingSize("a\nb\nc", 10, 100, 2), (TextSize{5, 24}));
  EXPECT_EQ(TextMetrics::boundingSize("\n", 10, 100), (TextSize{0, 12}));
}

}  // namespace
