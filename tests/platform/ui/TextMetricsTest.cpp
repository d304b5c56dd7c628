#include <vector>
#include <gtest/gtest.h>

#include "platform/ui/Label.h"
#include "platform/ui/TextMetrics.h"
#include "support/AppTest.h"

namespace {

using ui::Font;
using ui::TextMetrics;

TEST(TextMetrics, WideCharactersAreAsWideAsTheFontOthersHalfLinesTwelveTenths) {
  const auto font = Font::systemFontOfSize(14);
  EXPECT_EQ(TextMetrics::sizeWithFont("共3件", font), (ui::Size{14 + 7 + 14, 14 * 1.2}));
  EXPECT_EQ(TextMetrics::sizeWithFont("￥，😀", font).width, 42) << "fullwidth forms and emoji are wide";
  EXPECT_EQ(TextMetrics::sizeWithFont("e\u0301", font).width, 7) << "a combining mark takes no room";
  EXPECT_EQ(TextMetrics::sizeWithFont("", font), (ui::Size{0, 0}));
  EXPECT_EQ(TextMetrics::sizeWithFont("ab", Font::boldSystemFontOfSize(14)).width, 14) << "weight does not count";
  EXPECT_DOUBLE_EQ(TextMetrics::lineHeight(Font::systemFontOfSize(15)), 18);
}

TEST(TextMetrics, WrapsWordsAtSpacesAndCjkAnywhere) {
  const auto font = Font::systemFontOfSize(10);  // narrow 5, wide 10, line 12
  struct Case {
    const char* text;
    double width;
    std::vector<std::string> lines;
    double widest;
  };
  const Case cases[] = {
      {"Hello world", 30, {"Hello ", "world"}, 25},  // the space hangs at the break
      {"Hello world", 55, {"Hello world"}, 55},
      {"abcdefgh", 20, {"abcd", "efgh"}, 20},  // a word wider than the line breaks inside
      {"一二三四五", 25, {"一二", "三四", "五"}, 20},
      {"ab一二", 20, {"ab一", "二"}, 20},  // a break before a wide character
      {"a\n\nb", 100, {"a", "", "b"}, 5},
      {"a\r\nb\n", 100, {"a", "b", ""}, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto layout = TextMetrics::layout(c.text, font, c.width);
    std::vector<std::string> lines;
    for (const auto& l : layout.lines) lines.push_back(l.text);
    EXPECT_EQ(lines, c.lines);
    EXPECT_DOUBLE_EQ(layout.size.width, c.widest);
    EXPECT_DOUBLE_EQ(layout.size.height, 12.0 * c.lines.size());
  }
}

TEST(TextMetrics, BoundingSizeKeepsToLineAndHeightLimits) {
  const auto font = Font::systemFontOfSize(14);
  const std::string text = "这是一段需要换行显示的说明文字";  // 15 wide characters
  EXPECT_EQ(TextMetrics::numberOfLines(text, font, 70), 3u);
  EXPECT_DOUBLE_EQ(TextMetrics::boundingSize(text, font, {70, 0}).height, 3 * 16.8);
  EXPECT_DOUBLE_EQ(TextMetrics::boundingSize(text, font, {70, 0}, 2).height, 2 * 16.8);
  EXPECT_DOUBLE_EQ(TextMetrics::boundingSize(text, font, {70, 20}).height, 16.8) << "whole lines within the height";
  EXPECT_DOUBLE_EQ(TextMetrics::boundingSize(text, font, {0, 0}).width, 15 * 14) << "width 0: no limit";
  auto limited = TextMetrics::layout(text, font, 70, 2);
  EXPECT_TRUE(limited.truncated());
  EXPECT_EQ(limited.lineCount, 3u);
}

TEST(TextMetrics, AttributedLinesAreAsHighAsTheirTallestFontAndLabelsSizeToFit) {
  ui::AttributedString price("售价:", Font::systemFontOfSize(14));
  price.append("￥", Font::systemFontOfSize(14));
  price.append("12.50", Font::systemFontOfSize(24));
  auto size = TextMetrics::boundingSize(price, Font::systemFontOfSize(17), {0, 0});
  EXPECT_DOUBLE_EQ(size.width, 14 * 2 + 7 + 14 + 5 * 12);
  EXPECT_DOUBLE_EQ(size.height, 24 * 1.2);

  ui::Label label;
  label.setFont(Font::systemFontOfSize(15));
  label.setText("一二三四五六七八九十");
  EXPECT_EQ(label.sizeThatFits({60, 0}), (ui::Size{150, 18})) << "one line by default";
  label.setNumberOfLines(0);
  EXPECT_EQ(label.sizeThatFits({60, 0}), (ui::Size{60, 3 * 18}));
}

// The same model seen from the app's helpers: character widths, wrapping and bounding sizes.
TEST(TextMetrics, CharacterTableWrappingAndBoundsOfTheModel) {
  struct Width {
    char32_t c;
    double width;  // at 10 points
  };
  const Width widths[] = {
      {U'a', 5},  {U'W', 5},  {U'1', 5},  {U' ', 5},  {U'中', 10}, {U'，', 10}, {U'（', 10},
      {U'ア', 10}, {U'한', 10}, {U'Ａ', 10}, {U'😀', 10}, {U'é', 5},  {0x0301, 0}, {0x200B, 0},
      {0xE000, 10}, {0xE603, 10}, {0xF8FF, 10}, {0xF0000, 10},  // private use: an icon font's square glyphs
  };
  for (const auto& w : widths) {
    SCOPED_TRACE(static_cast<unsigned>(w.c));
    EXPECT_DOUBLE_EQ(ui::TextMetrics::advance(w.c, 10), w.width);
    EXPECT_DOUBLE_EQ(ui::TextMetrics::advance(w.c, 20), 2 * w.width);
  }
  const ui::Font f10 = ui::Font::systemFontOfSize(10);
  struct Wrap {
    const char* text;
    double width;
    std::vector<std::string> lines;
  };
  const Wrap wraps[] = {
      {"hello world", 50, {"hello ", "world"}},  // the blank hangs past the edge
      {"hello world", 20, {"hell", "o ", "worl", "d"}},  // a word alone wider than the line is cut
      {"中文中文中", 40, {"中文中文", "中"}},
      {"中文abc", 30, {"中文", "abc"}},
      {"ab中文", 25, {"ab中", "文"}},
      {"a\nb", 100, {"a", "b"}},
      {"中", 1, {"中"}},  // at least one character a line
  };
  for (const auto& w : wraps) {
    SCOPED_TRACE(w.text);
    std::vector<std::string> lines;
    for (const auto& line : ui::TextMetrics::layout(w.text, f10, w.width).lines) lines.push_back(line.text);
    EXPECT_EQ(lines, w.lines);
  }
  EXPECT_EQ(ui::TextMetrics::boundingSize("", f10, {100, 0}), (ui::Size{0, 0}));
  EXPECT_EQ(ui::TextMetrics::boundingSize("中文中文中", f10, {40, 0}), (ui::Size{40, 24}));
  EXPECT_EQ(ui::TextMetrics::boundingSize("中文中文中", f10, {0, 0}), (ui::Size{50, 12}));
  EXPECT_EQ(ui::TextMetrics::boundingSize("hello world", f10, {50, 0}), (ui::Size{25, 24}));  // hanging blank
  EXPECT_EQ(ui::TextMetrics::boundingSize("a\nb\nc", f10, {100, 0}, 2), (ui::Size{5, 24}));
}

}  // namespace

namespace {

// Sizes and line counts are measured without building the lines; they must be those of the
// layout that does build them, for every kind of character and break.
TEST(TextMetrics, MeasuringAgreesWithTheLayout) {
  const char* texts[] = {"",
                         "Hello world",
                         "  leading and trailing spaces   ",
                         "一二三四五六七八九十",
                         "一二三四五六七八九十   ",
                         "极品 90级 游侠 稀有坐骑 超长的标题超长的标题超长的标题",
                         "averyveryverylongwordwithoutanyspaceatall and more",
                         "a\n\nb\r\nc\rd\u2028e\u2029",
                         "ends with a break\n",
                         "e\u0301\u200b\ufe0f😀￥，\u3000全角 空格",
                         "bad \xff\xfe bytes \xe4\xb8 cut",
                         "\t\u00a0tabs\tand\u00a0nbsp"};
  // 150 and 130 are exactly ten wide characters at 15 and 13 points: a line that just fits.
  const double widths[] = {0, 1, 30, 55, 100, 130, 149.99, 150, 187};
  for (const auto& font : {Font::systemFontOfSize(15), Font::boldSystemFontOfSize(13)}) {
    for (const char* text : texts) {
      for (double width : widths) {
        SCOPED_TRACE(std::string(text) + " at " + std::to_string(width));
        const auto layout = TextMetrics::layout(text, font, width);
        EXPECT_EQ(TextMetrics::boundingSize(text, font, {width, 0}), layout.size);
        EXPECT_EQ(TextMetrics::numberOfLines(text, font, width), layout.lineCount);
        const auto two = TextMetrics::layout(text, font, width, 2);
        EXPECT_EQ(TextMetrics::boundingSize(text, font, {width, 0}, 2), two.size);
        if (width == 0) {
          EXPECT_EQ(TextMetrics::sizeWithFont(text, font), layout.size);
        }
      }
    }
  }
}

}  // namespace
