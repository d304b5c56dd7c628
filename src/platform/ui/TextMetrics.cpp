#include "platform/ui/TextMetrics.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/LineBreaks.h"
#include "platform/core/Text.h"

namespace ui {

namespace {

constexpr double kEpsilon = 1e-9;

// Marks, joiners, selectors, and the direction controls (marks, embeddings, overrides, isolates),
// which show nothing and take no room.
bool isZeroWidth(char32_t c) {
  return (c >= 0x0300 && c <= 0x036F) || (c >= 0x200B && c <= 0x200F) || (c >= 0xFE00 && c <= 0xFE0F) ||
         (c >= 0x20D0 && c <= 0x20FF) || c == 0x2060 || c == 0xFEFF || (c >= 0xE0100 && c <= 0xE01EF) ||
         (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x061C;
}

bool isLineBreak(char32_t c) { return c == '\n' || c == '\r' || c == 0x2028 || c == 0x2029; }

// Spaces (a zero-width one among them) hang past the end of a line rather than begin the next.
bool isSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000 || c == 0x00A0 || c == 0x200B; }

// One item as line breaking sees it, its character without its text: what measuring needs.
struct Glyph {
  char32_t character = 0;
  double width = 0;
  double height = 0;
  bool space = false;
  bool newline = false;
};

// Where one line lies among the items (items[begin, end), without the line break), its width
// without the spaces it ends with and its height.
struct LineSpan {
  std::size_t begin;
  std::size_t end;
  double width;
  double height;
};

// The advance of a cluster of several characters: that of its first, or a wide cell where it shows
// as an emoji (a wide character joined to others, or one asked to show as an emoji, a keycap
// among them), drawn as one glyph.
double clusterAdvance(std::u32string_view cluster, double pointSize) {
  const double first = TextMetrics::advance(cluster.front(), pointSize);
  if (first <= 0) return first;
  for (char32_t c : cluster)
    if (TextMetrics::isWide(c) || c == 0xFE0F || c == 0x20E3) return TextMetrics::kWideAdvance * pointSize;
  return first;
}

// Calls fn(text, item) for each character as the user sees it (a grapheme cluster: a letter with
// its marks, an emoji sequence) with the item's measures filled in; "\r\n" is one line break.
template <class Fn>
void forEachCharacter(std::string_view text, const Font& font, Fn&& fn) {
  const double height = TextMetrics::lineHeight(font);
  static thread_local std::u32string characters;
  static thread_local std::vector<std::size_t> offsets;  // of each character, then the text's end
  static thread_local std::vector<char> starts;
  characters.clear();
  offsets.clear();
  bool joins = false;
  for (std::size_t i = 0; i < text.size();) {
    offsets.push_back(i);
    characters.push_back(platform::text::nextCodePoint(text, i));
    joins = joins || platform::text::joinsACluster(characters.back());
  }
  offsets.push_back(text.size());
  if (joins) platform::text::findClusterStarts(characters, starts);
  // A byte that is no character reads as U+FFFD, and is shown as one.
  const auto shown = [&](std::size_t k) {
    return characters[k] == 0xFFFD ? std::string_view("\uFFFD") : text.substr(offsets[k], offsets[k + 1] - offsets[k]);
  };
  std::string joined;
  for (std::size_t k = 0; k < characters.size();) {
    std::size_t end = k + 1;
    while (joins && end < characters.size() && !starts[end]) ++end;
    const char32_t c = characters[k];
    Glyph glyph;
    glyph.character = c;
    glyph.height = height;
    if (isLineBreak(c)) {
      glyph.newline = true;
      end = c == '\r' && k + 1 < characters.size() && characters[k + 1] == '\n' ? k + 2 : k + 1;
      fn(text.substr(offsets[k], offsets[end] - offsets[k]), glyph);
      k = end;
      continue;
    }
    glyph.space = isSpace(c);
    if (end == k + 1) {
      glyph.width = TextMetrics::advance(c, font.pointSize);
      fn(shown(k), glyph);
    } else {
      glyph.width = clusterAdvance(std::u32string_view(characters).substr(k, end - k), font.pointSize);
      joined.clear();
      for (std::size_t j = k; j < end; ++j) joined += shown(j);
      fn(std::string_view(joined), glyph);
    }
    k = end;
  }
}

// The character an item stands for to the line-breaking rules: an image or a view among the
// characters is an object (U+FFFC).
char32_t characterOf(const Glyph& glyph) { return glyph.character; }

char32_t characterOf(const TextItem& item) {
  if (item.object) return 0xFFFC;
  std::size_t i = 0;
  return item.text.empty() ? 0xFFFD : platform::text::nextCodePoint(item.text, i);
}

// Whether the character is a unified ideograph: between two of them the line-breaking rules let a
// line break whatever lies around them.
bool isUnifiedIdeograph(char32_t c) { return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF); }

// Where a line of one paragraph (items[begin, end)) may break: before any character but a space
// when characters wrap; else by the Unicode line-breaking rules, asked of ICU for the whole
// paragraph the first time a place between other than two ideographs is asked about (most lines
// of a Chinese text end between two); without the rules' data, after spaces and around
// ideographs and objects.
template <class Item>
class BreakPlaces {
 public:
  BreakPlaces(const std::vector<Item>& items, std::size_t begin, std::size_t end, LineBreakMode mode)
      : items_(items), begin_(begin), end_(end), byCharacter_(mode == LineBreakMode::CharWrapping) {}

  // Whether a line may break before item k (begin < k < end).
  bool before(std::size_t k) {
    if (byCharacter_) return !items_[k].space;
    if (!found_) {
      if (isUnifiedIdeograph(characterOf(items_[k - 1])) && isUnifiedIdeograph(characterOf(items_[k]))) return true;
      find();
    }
    return flags_[k - begin_] != 0;
  }

 private:
  void find() {
    found_ = true;
    static thread_local std::u32string characters;
    characters.clear();
    for (std::size_t k = begin_; k < end_; ++k) characters.push_back(characterOf(items_[k]));
    if (platform::text::findLineBreaks(characters, flags_)) return;
    auto wide = [](char32_t c) { return c == 0xFFFC || (TextMetrics::isWide(c) && !isSpace(c)); };
    for (std::size_t k = 1; k < characters.size(); ++k) {
      if (isSpace(characters[k])) continue;
      flags_[k] = isSpace(characters[k - 1]) || wide(characters[k]) || wide(characters[k - 1]);
    }
  }

  const std::vector<Item>& items_;
  std::size_t begin_;
  std::size_t end_;
  bool byCharacter_;
  bool found_ = false;
  std::vector<char> flags_;
};

// The lines of the items, by the rules of TextMetrics (see its header). Item is TextItem or
// Glyph: both have the measures.
template <class Item>
void breakLines(const std::vector<Item>& items, double width, LineBreakMode mode, double emptyLineHeight,
                std::vector<LineSpan>& lines) {
  lines.clear();
  const bool unlimited = width <= 0;
  // One paragraph at a time (paragraphs end at line breaks).
  std::size_t start = 0;
  for (;;) {
    std::size_t stop = start;
    double whole = 0;  // the paragraph's width without the spaces it ends with
    for (double all = 0; stop < items.size() && !items[stop].newline; ++stop) {
      all += items[stop].width;
      if (!items[stop].space) whole = all;
    }

    LineSpan line{start, start, 0, 0};
    double lineWidth = 0;  // with the spaces it ends with
    double inkWidth = 0;   // without them
    bool hasInk = false;
    auto push = [&](std::size_t k) {
      const Item& item = items[k];
      line.end = k + 1;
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
      lines.push_back(line);
      line = LineSpan{line.end, line.end, 0, 0};
      lineWidth = inkWidth = 0;
      hasInk = false;
    };
    if (unlimited || whole <= width + kEpsilon) {
      // It fits: one line, where no break is looked for.
      for (std::size_t k = start; k < stop; ++k) push(k);
    } else {
      BreakPlaces<Item> places(items, start, stop, mode);
      for (std::size_t from = start;;) {
        // The line's first character (it holds one at least), and the first that passes its end:
        // spaces hang past it, a mark that takes no room stays with the character before it.
        std::size_t first = stop;
        std::size_t past = stop;
        double reach = 0;
        for (std::size_t k = from; k < stop; ++k) {
          reach += items[k].width;
          if (items[k].space) continue;
          if (first == stop) {
            first = k;
          } else if (reach > width + kEpsilon && (items[k].width > 0 || items[k - 1].space)) {
            past = k;
            break;
          }
        }
        if (past == stop) {
          for (std::size_t k = from; k < stop; ++k) push(k);
          break;
        }
        // The last place a line may break, after its first character; in a run with no such
        // place, between characters.
        std::size_t at = past;
        while (at > first + 1 && !places.before(at)) --at;
        if (at == first + 1 && !places.before(at)) at = past;
        for (std::size_t k = from; k < at; ++k) push(k);
        finish();
        from = at;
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
      lines.push_back(LineSpan{start, start, 0, items[stop].height > 0 ? items[stop].height : emptyLineHeight});
      break;
    }
  }
}

// The bounding size of the first `shown` lines (Line has width and height).
template <class Line>
Size sizeOfLines(const std::vector<Line>& lines, std::size_t shown, double lineSpacing) {
  double height = 0;
  double widest = 0;
  for (std::size_t i = 0; i < shown && i < lines.size(); ++i) {
    height += lines[i].height + (i > 0 ? lineSpacing : 0);
    widest = std::max(widest, lines[i].width);
  }
  return {widest, height};
}

// Keeps the lines that fit a height limit (at least one).
template <class Line>
Size limitHeight(const std::vector<Line>& lines, std::size_t shown, Size size, double maxHeight) {
  if (maxHeight <= 0 || size.height <= maxHeight + kEpsilon) return size;
  double height = 0;
  double widest = 0;
  for (std::size_t i = 0; i < shown && i < lines.size(); ++i) {
    if (i > 0 && height + lines[i].height > maxHeight + kEpsilon) break;
    height += lines[i].height;
    widest = std::max(widest, lines[i].width);
  }
  return {widest, height};
}

std::size_t shownLines(std::size_t count, int maxLines) {
  return maxLines > 0 ? std::min(count, static_cast<std::size_t>(maxLines)) : count;
}

// A plain text measured without building its lines' texts: the items are kept for the next call.
struct Measured {
  std::size_t lineCount = 0;
  std::vector<LineSpan>* lines = nullptr;
  bool empty = true;
};

// The one line of a text without line breaks that is no wider than `width` as a whole (trailing
// spaces included), so that no break can fall inside it; none for any other text. One pass that
// keeps nothing: most texts measured for a row are of that kind.
std::optional<LineSpan> wholeLine(std::string_view text, const Font& font, double width) {
  const bool unlimited = width <= 0;
  double total = 0;
  double ink = 0;
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++count) {
    const char32_t c = platform::text::nextCodePoint(text, i);
    if (isLineBreak(c) || platform::text::joinsACluster(c)) return std::nullopt;
    total += TextMetrics::advance(c, font.pointSize);
    if (!isSpace(c)) ink = total;
    if (!unlimited && total > width) return std::nullopt;
  }
  if (count == 0) return std::nullopt;
  return LineSpan{0, count, ink, TextMetrics::lineHeight(font)};
}

Measured measure(std::string_view text, const Font& font, double width) {
  static thread_local std::vector<Glyph> glyphs;
  static thread_local std::vector<LineSpan> lines;
  if (const auto line = wholeLine(text, font, width)) {
    lines.assign(1, *line);
    return {1, &lines, false};
  }
  glyphs.clear();
  forEachCharacter(text, font, [](std::string_view, const Glyph& glyph) { glyphs.push_back(glyph); });
  breakLines(glyphs, width, LineBreakMode::WordWrapping, TextMetrics::lineHeight(font), lines);
  return {lines.size(), &lines, glyphs.empty()};
}

}  // namespace

bool TextMetrics::isWide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) ||    // hangul jamo
         (c >= 0x2E80 && c <= 0x303E) ||    // CJK radicals, symbols and punctuation
         (c >= 0x3041 && c <= 0x33FF) ||    // kana, bopomofo, compatibility
         (c >= 0x3400 && c <= 0x4DBF) ||    // CJK extension A
         (c >= 0x4E00 && c <= 0x9FFF) ||    // CJK unified ideographs
         (c >= 0xA000 && c <= 0xA4CF) ||    // Yi
         (c >= 0xAC00 && c <= 0xD7A3) ||    // hangul syllables
         (c >= 0xE000 && c <= 0xF8FF) ||    // private use: an icon font's square glyphs
         (c >= 0xF900 && c <= 0xFAFF) ||    // CJK compatibility ideographs
         (c >= 0xFE30 && c <= 0xFE4F) ||    // CJK compatibility forms
         (c >= 0xFF00 && c <= 0xFF60) ||    // fullwidth forms
         (c >= 0xFFE0 && c <= 0xFFE6) ||    // fullwidth signs (￥)
         (c >= 0x2600 && c <= 0x27BF) ||    // symbols and dingbats shown as emoji
         (c >= 0x1F000 && c <= 0x1FAFF) ||  // emoji and pictographs
         (c >= 0x20000 && c <= 0x3FFFD) ||  // CJK extensions
         (c >= 0xF0000 && c <= 0x10FFFD);   // private use planes
}

double TextMetrics::advance(char32_t c, double pointSize) {
  if (isZeroWidth(c) || isLineBreak(c)) return 0;
  return (isWide(c) ? kWideAdvance : kNarrowAdvance) * pointSize;
}

double TextMetrics::lineHeight(const Font& font) { return kLineHeightFactor * font.pointSize; }

std::vector<TextItem> TextMetrics::items(std::string_view text, const Font& font) {
  std::vector<TextItem> out;
  forEachCharacter(text, font, [&out](std::string_view bytes, const Glyph& glyph) {
    TextItem item;
    item.text = std::string(bytes);
    item.width = glyph.width;
    item.height = glyph.height;
    item.space = glyph.space;
    item.newline = glyph.newline;
    out.push_back(std::move(item));
  });
  return out;
}

TextLayout TextMetrics::layoutItems(const std::vector<TextItem>& items, double width, int maxLines, LineBreakMode mode,
                                    double lineSpacing, double emptyLineHeight) {
  std::vector<LineSpan> spans;
  breakLines(items, width, mode, emptyLineHeight, spans);
  TextLayout layout;
  if (items.empty()) return layout;
  layout.lineCount = spans.size();
  const std::size_t shown = shownLines(spans.size(), maxLines);
  layout.size = sizeOfLines(spans, shown, lineSpacing);
  for (std::size_t i = 0; i < shown; ++i) {
    TextLine line;
    line.firstItem = spans[i].begin;
    line.endItem = spans[i].end;
    for (std::size_t k = spans[i].begin; k < spans[i].end; ++k) line.text += items[k].text;
    line.width = spans[i].width;
    line.height = spans[i].height;
    layout.lines.push_back(std::move(line));
  }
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

Size TextMetrics::sizeWithFont(std::string_view text, const Font& font) { return boundingSize(text, font, {0, 0}); }

Size TextMetrics::boundingSize(std::string_view text, const Font& font, Size constraint, int maxLines) {
  const Measured measured = measure(text, font, constraint.width);
  if (measured.empty) return {};
  const std::size_t shown = shownLines(measured.lineCount, maxLines);
  return limitHeight(*measured.lines, shown, sizeOfLines(*measured.lines, shown, 0), constraint.height);
}

Size TextMetrics::boundingSize(const AttributedString& text, const Font& font, Size constraint, int maxLines) {
  const TextLayout l = layout(text, font, constraint.width, maxLines);
  return limitHeight(l.lines, l.lines.size(), l.size, constraint.height);
}

std::size_t TextMetrics::numberOfLines(std::string_view text, const Font& font, double width) {
  const Measured measured = measure(text, font, width);
  return measured.empty ? 0 : measured.lineCount;
}

}  // namespace ui
