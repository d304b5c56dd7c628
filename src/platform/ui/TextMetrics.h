#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Label.h"

namespace ui {

// Text measured with a fixed font model, so that every height and width the app computes from
// text is the same on every machine (nothing is rasterised here):
// - advance of a character, for a font of point size S, whatever its name or weight:
//   * S (1.0 em) for wide characters: CJK ideographs, kana, hangul, CJK and fullwidth
//     punctuation and forms (such as "，" and "￥"), emoji, and private-use characters (the
//     glyphs of icon fonts, a square em each);
//   * 0 for characters that take no room: combining marks, zero-width spaces and joiners,
//     variation selectors, the direction controls;
//   * S / 2 (0.5 em) for every other character (Latin letters, digits, spaces, "…");
//   a character as the user sees it (a grapheme cluster: a letter with its marks, an emoji
//   sequence of joined emoji, a skin tone, a keycap or a flag) is one item, measured as its first
//   character, or S where it shows as an emoji (it holds a wide character, U+FE0F or U+20E3),
//   and no line breaks inside it.
// - line height: 1.2 x S (the font's leading included), unrounded;
// - a text's height is the sum of its lines' heights (a line is as high as its tallest font),
//   its width that of its widest line without the spaces the line ends with;
// - word wrapping breaks where the Unicode line-breaking rules (UAX #14) let a line break, as
//   the phone does: after spaces, between ideographs, never before a closing mark or one that
//   may not start a line ("）", "，", "。", "：", "！") nor after an opening one ("（", "「", "“"),
//   never inside a word or a number; a run with no break in it that is wider than the line
//   breaks between characters; character wrapping breaks before any character but a space (a
//   mark that takes no room stays with the character before it);
//   spaces at a break hang past the edge and take no room; "\n", "\r\n", "\r", U+2028 and
//   U+2029 end a line (an empty line is as high as the font's line);
// - an empty text measures 0 x 0; a width of 0 or less means no limit.
struct TextLine {
  std::string text;   // the line's characters, without the line break
  double width = 0;   // without the spaces it ends with
  double height = 0;  // the tallest line height of its characters
  // The items it holds, [firstItem, endItem) of the items laid out (a picture draws each in its
  // own font and colour where the layout put it).
  std::size_t firstItem = 0;
  std::size_t endItem = 0;
};

struct TextLayout {
  std::vector<TextLine> lines;  // the lines shown (no more than the line limit)
  std::size_t lineCount = 0;    // the lines the whole text needs, without the limit
  Size size;                    // the bounding size of the lines shown
  bool truncated() const { return lineCount > lines.size(); }
};

// One unit that text layout places: a character, or an image or view inside attributed text.
struct TextItem {
  std::string text;  // its UTF-8 text (an image's placeholder for the renderer)
  double width = 0;
  double height = 0;       // line height it needs
  bool space = false;      // hangs at the end of a line
  bool newline = false;    // ends the line
  bool object = false;     // an image or a view among the characters (U+FFFC to the breaking rules)
};

class TextMetrics {
 public:
  static constexpr double kWideAdvance = 1.0;
  static constexpr double kNarrowAdvance = 0.5;
  static constexpr double kLineHeightFactor = 1.2;

  // The advance of one character (Unicode scalar) in a font of that size.
  static double advance(char32_t character, double pointSize);
  static bool isWide(char32_t character);
  static double lineHeight(const Font& font);

  // The size of the text on as many lines as its line breaks make, without wrapping.
  static Size sizeWithFont(std::string_view text, const Font& font);
  // The size of the bounding rectangle of the text wrapped at constraint.width (from the line
  // fragment origin, with the font's leading), limited to `maxLines` lines (0: no limit) and to
  // constraint.height (0 or less: no limit) in whole lines.
  static Size boundingSize(std::string_view text, const Font& font, Size constraint, int maxLines = 0);
  static Size boundingSize(const AttributedString& text, const Font& font, Size constraint, int maxLines = 0);
  // The number of lines the text needs at that width.
  static std::size_t numberOfLines(std::string_view text, const Font& font, double width);

  static TextLayout layout(std::string_view text, const Font& font, double width, int maxLines = 0,
                           LineBreakMode mode = LineBreakMode::WordWrapping, double lineSpacing = 0);
  // Pieces without a font of their own take `font`.
  static TextLayout layout(const AttributedString& text, const Font& font, double width, int maxLines = 0,
                           LineBreakMode mode = LineBreakMode::WordWrapping, double lineSpacing = 0);
  // The items of a text in a font, and the layout of any items (attributed text with images
  // builds its own). `emptyLineHeight` is the height of a line that holds nothing.
  static std::vector<TextItem> items(std::string_view text, const Font& font);
  static TextLayout layoutItems(const std::vector<TextItem>& items, double width, int maxLines, LineBreakMode mode,
                                double lineSpacing, double emptyLineHeight);
};

}  // namespace ui
