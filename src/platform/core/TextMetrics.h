#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct TextSize {
  double width = 0;
  double height = 0;
  bool operator==(const TextSize&) const = default;
};

// How the system font measures text here. There are no glyph tables: one fixed model, scaled
// by the font size, so every size a screen computes is the same on every machine.
//
// Character widths, for a font of size s:
//  - wide characters (East Asian Wide or Fullwidth: CJK ideographs, kana, Hangul, fullwidth
//    forms and punctuation such as "，" and "（") and emoji: s;
//  - combining marks, zero-width characters and control characters: 0;
//  - a tab: four spaces;
//  - everything else (ASCII and the narrow letters of other scripts): s / 2.
// A line is 1.2 s high (ascent, descent and leading together), whatever it holds.
//
// Layout: text breaks at line breaks ("\n", "\r\n", "\r", U+2028, U+2029; a final line break
// opens no further line). Within a width a line wraps before the character that would cross
// it: after the line's last blank or beside a wide character when there is one, so that a word
// of narrow letters is not cut unless it alone is wider than the line; a line always takes at
// least one character. Blanks at the end of a wrapped line hang past the edge and do not count
// in its width.
//
// Total functions: invalid UTF-8 measures as U+FFFD (narrow), a width <= 0 or infinite means
// no wrapping, a font size <= 0 measures everything as 0.
class TextMetrics {
 public:
  static constexpr double kLineHeightFactor = 1.2;
  static constexpr double kNarrowFactor = 0.5;

  static double characterWidth(char32_t c, double fontSize);
  static double lineHeight(double fontSize) { return fontSize > 0 ? fontSize * kLineHeightFactor : 0; }

  // The width of the text set on one line (line breaks are not honoured: each counts 0).
  static double width(std::string_view text, double fontSize);

  // The lines of the laid-out text, each without its line break or hanging blanks.
  static std::vector<std::string> lines(std::string_view text, double fontSize, double maxWidth);

  // The bounding size of the laid-out text: the widest line, and the line count times the line
  // height. `maxLines` > 0 keeps only that many lines (a truncated last line). The empty text
  // is 0 by 0.
  static TextSize boundingSize(std::string_view text, double fontSize, double maxWidth, int maxLines = 0);
};

}  // namespace platform
