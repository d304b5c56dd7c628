#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "platform/core/Text.h"
#include "platform/drive/ScreenPainter.h"
#include "platform/render/Painter.h"
#include "platform/render/Picture.h"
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

namespace {

// Marks a line may not begin with (closing marks, and those that stay with what they follow), and
// opening marks a line may not end with.
const std::u32string kNoLineStart = U"）」』】〕〉》｝，。、；：？！…”’),.;:?!";
const std::u32string kNoLineEnd = U"（「『【〔〈《｛“‘([{";

char32_t firstCharacter(const std::string& text) {
  std::size_t i = 0;
  return text.empty() ? 0 : platform::text::nextCodePoint(text, i);
}

char32_t lastCharacter(const std::string& text) {
  char32_t last = 0;
  for (std::size_t i = 0; i < text.size();) {
    const char32_t c = platform::text::nextCodePoint(text, i);
    if (c != ' ') last = c;
  }
  return last;
}

// Dark pixels of a picture's rows [y0, y1): how many, and the column right of the rightmost.
struct RowsInk {
  int pixels = 0;
  int right = 0;
};

RowsInk rowsInk(const ui::Picture& p, int y0, int y1) {
  RowsInk ink;
  for (int y = y0; y < y1; ++y) {
    for (int x = 0; x < p.width(); ++x) {
      const std::uint32_t v = p.pixel(x, y);
      if (((v >> 16) & 0xFF) + ((v >> 8) & 0xFF) + (v & 0xFF) >= 3 * 128) continue;
      ++ink.pixels;
      ink.right = std::max(ink.right, x + 1);
    }
  }
  return ink;
}

class TextLineBreaksTest : public vorn::test::AppTest {};

// Wrapped at every width from the widest of the text's unbreakable runs up, a text breaks where the
// phone breaks it: no line begins with a closing mark or a mark that stays with what it follows,
// none ends with an opening mark, words and numbers stay whole; and the measure (the line count and
// size of a label), the layout and the painter's lines and pixels agree on every line.
TEST_F(TextLineBreaksTest, LinesBreakWhereThePhoneBreaksThemAndTheMeasureAndTheDrawingAgree) {
  struct Case {
    const char* text;
    double from;                     // the widest run with no break in it, and more
    std::vector<std::string> whole;  // runs that stay on one line
  };
  const Case cases[] = {
      {"1.请您登陆九霄云梦录的“安全中心”（手机令牌）\u3000", 80, {"1.", "“安", "心”", "（手", "牌）"}},
      {"1.请您登陆九霄云梦录的“安全中心”（一键验证），点击“验证”按钮；完成以上操作：客服在10分钟内解除安全模式！", 80, {"10"}},
      {"您的手机号已绑定多个帐号，若继续，将解绑其他帐号，是否继续？请确认「帐号」『密保』【安全】〔绑定〕。", 80, {"号」", "『密", "全】", "〔绑", "定〕。"}},
      {"【热卖】极品90级游侠（稀有坐骑）全身强化+15，送“限定时装”！单价：￥12.50，共3件、合计￥37.50…", 80, {"90", "+15，", "￥12.50，", "￥37.50…"}},
      {"The quick brown fox (jumps) over: the lazy dog, 1,234.56 times! Price $12.50 or call 400-820-8820.", 80,
       {"quick", "(jumps)", "over:", "dog,", "1,234.56", "$12.50", "400-820-8820."}},
      {"帐号acct10002已有买家付款（订单O20260115100022），请发送ZMJS#SAFEMODE到1069057100022。", 100,
       {"acct10002", "O20260115100022", "1069057100022。"}},
  };
  const ui::Font font = ui::Font::systemFontOfSize(10);  // a wide character 10, a narrow one 5
  const ui::Font drawn = ui::Font::systemFontOfSize(20);  // the same lines at twice the size, 24 pixels high
  for (const auto& c : cases) {
    const double full = TextMetrics::sizeWithFont(c.text, font).width;
    for (double width = c.from; width < full + 10; width += 5) {
      SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(width));
      const auto layout = TextMetrics::layout(c.text, font, width);
      std::string joined;
      for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        const std::string& line = layout.lines[i].text;
        joined += line;
        EXPECT_LE(layout.lines[i].width, width + 1e-9) << "line " << i << ": " << line;
        if (i > 0) {
          EXPECT_EQ(kNoLineStart.find(firstCharacter(line)), std::u32string::npos) << "line " << i << " begins: " << line;
        }
        if (i + 1 < layout.lines.size()) {
          EXPECT_EQ(kNoLineEnd.find(lastCharacter(line)), std::u32string::npos) << "line " << i << " ends: " << line;
        }
      }
      EXPECT_EQ(joined, c.text) << "the lines hold the text";
      for (const auto& run : c.whole) {
        const bool onOne = std::any_of(layout.lines.begin(), layout.lines.end(),
                                       [&](const ui::TextLine& line) { return line.text.find(run) != std::string::npos; });
        EXPECT_TRUE(onOne) << "\"" << run << "\" is broken";
      }

      // The measure and the painter's lines.
      EXPECT_EQ(TextMetrics::numberOfLines(c.text, font, width), layout.lineCount);
      EXPECT_EQ(TextMetrics::boundingSize(c.text, font, {width, 0}), layout.size);
      ui::painting::TextBox box;
      box.rect = {0, 0, width, 1000};
      box.numberOfLines = 0;
      box.mode = ui::LineBreakMode::WordWrapping;
      const auto painted = ui::painting::Painter::boxLayout(
          ui::painting::StyledText::plain(c.text, font, ui::Color::blackColor()), box);
      ASSERT_EQ(painted.lines.size(), layout.lines.size());
      for (std::size_t i = 0; i < layout.lines.size(); ++i) EXPECT_EQ(painted.lines[i].text, layout.lines[i].text);

      // A label sized by the measure draws those lines: each line's band holds its characters and
      // they end where the line ends (within its last character's cell).
      auto label = std::make_shared<ui::Label>(ui::Rect{0, 0, 2 * width, 0});
      label->setFont(drawn);
      label->setNumberOfLines(0);
      label->setText(c.text);
      label->setBackgroundColor(ui::Color::whiteColor());
      label->setFrame({0, 0, 2 * width, label->sizeThatFits({2 * width, 0}).height});
      ASSERT_DOUBLE_EQ(label->bounds().height(), 24.0 * static_cast<double>(layout.lineCount));
      const ui::Picture picture = ui::ScreenPainter::paintView(*label, 1);
      for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        const int top = static_cast<int>(24 * i);
        const RowsInk ink = rowsInk(picture, top + 2, top + 22);
        const double end = 2 * layout.lines[i].width;
        EXPECT_GT(ink.pixels, 0) << "line " << i << " drawn";
        EXPECT_LE(ink.right, end + 1) << "line " << i << " drawn past its end";
        EXPECT_GE(ink.right, end - 20 - 1) << "line " << i << " drawn short of its end";
      }
    }
  }
}

// Word wrapping keeps what the rules join; character wrapping breaks before any character but a
// mark that takes no room; a run with no break in it that is wider than the line breaks between
// characters; spaces hang.
TEST(TextMetrics, EachLineBreakModeBreaksByItsRule) {
  const auto font = Font::systemFontOfSize(10);
  struct Case {
    const char* text;
    double width;
    ui::LineBreakMode mode;
    std::vector<std::string> lines;
  };
  using Mode = ui::LineBreakMode;
  const Case cases[] = {
      {"一二三（四）五", 40, Mode::WordWrapping, {"一二三", "（四）五"}},
      {"一二三（四）五", 40, Mode::CharWrapping, {"一二三（", "四）五"}},
      {"一二三四，五六", 40, Mode::WordWrapping, {"一二三", "四，五六"}},
      {"一二三四，五六", 40, Mode::TruncatingTail, {"一二三", "四，五六"}},
      {"一二三四，五六", 40, Mode::CharWrapping, {"一二三四", "，五六"}},
      {"see averyverylongword", 50, Mode::WordWrapping, {"see ", "averyveryl", "ongword"}},
      {"see averyverylongword", 50, Mode::CharWrapping, {"see averyv", "erylongwor", "d"}},
      {"合计 12.50元", 40, Mode::WordWrapping, {"合计 ", "12.50元"}},
      {"xx ab\u00a0cd", 30, Mode::WordWrapping, {"xx ", "ab\u00a0cd"}},  // no break at a no-break space
      {"一二三四五六", 30, Mode::WordWrapping, {"一二三", "四五六"}},
      {"abc\u200bde", 20, Mode::WordWrapping, {"abc\u200b", "de"}},  // a zero-width space lets a line break
      {"e\u0301e\u0301", 1, Mode::CharWrapping, {"e\u0301", "e\u0301"}},  // a mark stays with its letter
      // An emoji sequence is one character: no line breaks inside it.
      {"👨\u200D👩\u200D👧👍🏻", 15, Mode::CharWrapping, {"👨\u200D👩\u200D👧", "👍🏻"}},
      {"ab🇨🇳🇨🇳", 15, Mode::WordWrapping, {"ab", "🇨🇳", "🇨🇳"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.width) + " mode " + std::to_string(static_cast<int>(c.mode)));
    std::vector<std::string> lines;
    for (const auto& line : TextMetrics::layout(c.text, font, c.width, 0, c.mode).lines) lines.push_back(line.text);
    EXPECT_EQ(lines, c.lines);
  }
}

}  // namespace
