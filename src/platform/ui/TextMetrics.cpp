#include "platform/ui/TextMetrics.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Text.h"

namespace ui {

namespace {

constexpr double kEpsilon = 1e-9;

bool isZeroWidth(char32_t c) {
  return (c >= 0x0300 && c <= 0x036F) || (c >= 0x200B && c <= 0x200F) || (c >= 0xFE00 && c <= 0xFE0F) ||
         (c >= 0x20D0 && c <= 0x20FF) || c == 0x2060 || c == 0xFEFF || (c >= 0xE0100 && c <= 0xE01EF);
}

bool isLineBreak(char32_t c) { return c == '\n' || c == '\r' || c == 0x2028 || c == 0x2029; }

// The characters of a UTF-8 text as code points (invalid bytes read as U+FFFD).
std::vector<std::pair<char32_t, std::string>> codePoints(std::string_view text) {
  std::vector<std::pair<char32_t, std::string>> out;
  const auto units = platform::text::toUtf16(text);
  for (std::size_t i = 0; i < units.size();) {
    char32_t c = units[i];
    std::size_t n = 1;
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      n = 2;
    }
    out.emplace_back(c, platform::text::fromUtf16(std::u16string_view(units).substr(i, n)));
    i += n;
  }
  return out;
}

// A run of items that stays on one line unless it is wider than the line by itself.
struct Segment {
  std::size_t begin;
  std::size_t end;
  double width;
  bool spaces;
};

}  // namespace

bool TextMetrics::isWide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) ||    // hangul jamo
         (c >= 0x2E80 && c <= 0x303E) ||    // CJK radicals, symbols and punctuation
         (c >= 0x3041 && c <= 0x33FF) ||    // kana, bopomofo, compatibility
         (c >= 0x3400 && c <= 0x4DBF) ||    // CJK extension A
         (c >= 0x4E00 && c <= 0x9FFF) ||    // CJK unified ideographs
         (c >= 0xA000 && c <= 0xA4CF) ||    // Yi
         (c >= 0xAC00 && c <= 0xD7A3) ||    // hangul syllables
         (c >= 0xF900 && c <= 0xFAFF) ||    // CJK compatibility ideographs
         (c >= 0xFE30 && c <= 0xFE4F) ||    // CJK compatibility forms
         (c >= 0xFF00 && c <= 0xFF60) ||    // fullwidth forms
         (c >= 0xFFE0 && c <= 0xFFE6) ||    // fullwidth signs (￥)
         (c >= 0x2600 && c <= 0x27BF) ||    // symbols and dingbats shown as emoji
         (c >= 0x1F000 && c <= 0x1FAFF) ||  // emoji and pictographs
         (c >= 0x20000 && c <= 0x3FFFD);    // CJK extensions
}

double TextMetrics::advance(char32_t c, double pointSize) {
  if (isZeroWidth(c) || isLineBreak(c)) return 0;
  return (isWide(c) ? kWideAdvance : kNarrowAdvance) * pointSize;
}

double TextMetrics::lineHeight(const Font& font) { return kLineHeightFactor * font.pointSize; }

std::vector<TextItem> TextMetrics::items(std::string_view text, const Font& font) {
  std::vector<TextItem> out;
  const double height = lineHeight(font);
  auto points = codePoints(text);
  for (std::size_t i = 0; i < points.size(); ++i) {
    const auto& [c, bytes] = points[i];
    TextItem item;
    item.text = bytes;
    item.height = height;
    if (isLineBreak(c)) {
      item.newline = true;
      // "\r\n" is one line break.
      if (c == '\r' && i + 1 < points.size() && points[i + 1].first == '\n') {
        item.text += "\n";
        ++i;
      }
    } else {
      item.width = advance(c, font.pointSize);
      item.space = c == ' ' || c == '\t' || c == 0x3000 || c == 0x00A0;
      item.breakable = isWide(c) && !item.space;
    }
    out.push_back(std::move(item));
  }
  return out;
}

TextLayout TextMetrics::layoutItems(const std::vector<TextItem>& items, double width, int maxLines, LineBreakMode mode,
                                    double lineSpacing, double emptyLineHeight) {
  const bool unlimited = width <= 0;
  std::vector<TextLine> lines;

  // One paragraph at a time (paragraphs end at line breaks).
  std::size_t start = 0;
  for (;;) {
    std::size_t stop = start;
    while (stop < items.size() && !items[stop].newline) ++stop;

    // Segments of the paragraph.
    std::vector<Segment> segments;
    for (std::size_t i = start; i < stop;) {
      std::size_t j = i + 1;
      if (items[i].space) {
        while (j < stop && items[j].space) ++j;
      } else if (mode != LineBreakMode::CharWrapping && !items[i].breakable) {
        while (j < stop && !items[j].space && !items[j].breakable) ++j;
      }
      double w = 0;
      for (std::size_t k = i; k < j; ++k) w += items[k].width;
      segments.push_back({i, j, w, items[i].space});
      i = j;
    }

    TextLine line;
    double lineWidth = 0;  // with the spaces it ends with
    double inkWidth = 0;   // without them
    bool hasInk = false;
    auto push = [&](std::size_t index) {
      const TextItem& item = items[index];
      if (line.endItem == line.firstItem) line.firstItem = index;  // its first item
      line.endItem = index + 1;
      line.text += item.text;
      lineWidth += item.width;
      line.height = std::max(line.height, item.height);
      if (!item.space) {
        inkWidth = lineWidth;
        hasInk = true;
      }
    };
    auto finish = [&] {
      line.width = inkWidth;
      if (line.height <= 0) line.height = emptyLineHeight;
      lines.push_back(std::move(line));
      line = TextLine{};
      lineWidth = inkWidth = 0;
      hasInk = false;
    };
    for (const auto& seg : segments) {
      if (seg.spaces) {
        for (std::size_t k = seg.begin; k < seg.end; ++k) push(k);
        continue;
      }
      if (!unlimited && hasInk && lineWidth + seg.width > width + kEpsilon) finish();
      if (unlimited || lineWidth + seg.width <= width + kEpsilon) {
        for (std::size_t k = seg.begin; k < seg.end; ++k) push(k);
        continue;
      }
      // Wider than a line by itself: broken between characters, at least one a line.
      for (std::size_t k = seg.begin; k < seg.end; ++k) {
        if (hasInk && lineWidth + items[k].width > width + kEpsilon) finish();
        push(k);
      }
    }
    if (stop < items.size()) {
      // The line break's own height counts for an otherwise empty line.
      if (!hasInk && line.height <= 0) line.height = items[stop].height;
    }
    finish();
    if (stop >= items.size()) break;
    start = stop + 1;
    if (start == items.size()) {
      // A text that ends with a line break has an empty last line.
      TextLine last;
      last.height = items[stop].height > 0 ? items[stop].height : emptyLineHeight;
      lines.push_back(std::move(last));
      break;
    }
  }

  TextLayout layout;
  if (items.empty()) return layout;
  layout.lineCount = lines.size();
  if (maxLines > 0 && lines.size() > static_cast<std::size_t>(maxLines))
    lines.resize(static_cast<std::size_t>(maxLines));
  double height = 0;
  double widest = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    height += lines[i].height + (i > 0 ? lineSpacing : 0);
    widest = std::max(widest, lines[i].width);
  }
  layout.lines = std::move(lines);
  layout.size = {widest, height};
  return layout;
}

TextLayout TextMetrics::layout(std::string_view text, const Font& font, double width, int maxLines, LineBreakMode mode,
                               double lineSpacing) {
  return layoutItems(items(text, font), width, maxLines, mode, lineSpacing, lineHeight(font));
}

TextLayout TextMetrics::layout(const AttributedString& text, const Font& font, double width, int maxLines,
                               LineBreakMode mode, double lineSpacing) {
  std::vector<TextItem> all;
  for (const auto& piece : text.pieces()) {
    auto more = items(piece.text, piece.font.value_or(font));
    all.insert(all.end(), more.begin(), more.end());
  }
  return layoutItems(all, width, maxLines, mode, lineSpacing, lineHeight(font));
}

Size TextMetrics::sizeWithFont(std::string_view text, const Font& font) { return layout(text, font, 0).size; }

namespace {

// Keeps the lines that fit a height limit (at least one).
Size limitHeight(const TextLayout& l, double maxHeight) {
  if (maxHeight <= 0 || l.size.height <= maxHeight + kEpsilon) return l.size;
  double height = 0;
  double widest = 0;
  for (std::size_t i = 0; i < l.lines.size(); ++i) {
    if (i > 0 && height + l.lines[i].height > maxHeight + kEpsilon) break;
    height += l.lines[i].height;
    widest = std::max(widest, l.lines[i].width);
  }
  return {widest, height};
}

}  // namespace

Size TextMetrics::boundingSize(std::string_view text, const Font& font, Size constraint, int maxLines) {
  return limitHeight(layout(text, font, constraint.width, maxLines), constraint.height);
}

Size TextMetrics::boundingSize(const AttributedString& text, const Font& font, Size constraint, int maxLines) {
  return limitHeight(layout(text, font, constraint.width, maxLines), constraint.height);
}

std::size_t TextMetrics::numberOfLines(std::string_view text, const Font& font, double width) {
  return layout(text, font, width).lineCount;
}

}  // namespace ui
