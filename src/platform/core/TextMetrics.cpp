/*
 * Text is decoded to code points, split into paragraphs at line breaks, and each paragraph is
 * wrapped greedily into lines. Lines are index ranges into the decoded text, so only callers that
 * want strings encode them again. Every width comes from characterWidth(), which keeps wrapping,
 * line widths and single-line measuring in agreement.
 */
#include "platform/core/TextMetrics.h"

#include <unicode/uchar.h>

#include <cmath>

#include "platform/core/Text.h"

namespace platform {

namespace {

// Slack for rounding in summed widths, so that text exactly as wide as the limit is not wrapped.
constexpr double kEpsilon = 1e-9;

std::u32string decode(std::string_view text) {
  const std::u16string u = text::toUtf16(text);
  std::u32string out;
  out.reserve(u.size());
  for (std::size_t i = 0; i < u.size(); ++i) {
    const char16_t c = u[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < u.size() && u[i + 1] >= 0xDC00 && u[i + 1] <= 0xDFFF) {
      out.push_back(0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (u[i + 1] - 0xDC00));
      ++i;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::string encode(const std::u32string& s, std::size_t from, std::size_t to) {
  std::u16string u;
  for (std::size_t i = from; i < to; ++i) {
    const char32_t c = s[i];
    if (c >= 0x10000) {
      u.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      u.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      u.push_back(static_cast<char16_t>(c));
    }
  }
  return text::fromUtf16(u);
}

bool isWide(char32_t c) {
  const int ea = u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_EAST_ASIAN_WIDTH);
  return ea == U_EA_WIDE || ea == U_EA_FULLWIDTH || u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_EMOJI_PRESENTATION);
}

// Unicode classes the tab as a control character, not a space separator, so it is named apart.
bool isBlank(char32_t c) { return c == '\t' || u_charType(static_cast<UChar32>(c)) == U_SPACE_SEPARATOR; }

bool isLineBreak(char32_t c) { return c == '\n' || c == '\r' || c == 0x2028 || c == 0x2029; }

// The range [from, to) may still hold trailing blanks, but width leaves them out.
struct Line {
  std::size_t from;
  std::size_t to;
  double width;
};

// Width of [from, to) without its trailing blanks.
double spanWidth(const std::u32string& s, std::size_t from, std::size_t to, double fontSize) {
  while (to > from && isBlank(s[to - 1])) --to;
  double w = 0;
  for (std::size_t i = from; i < to; ++i) w += TextMetrics::characterWidth(s[i], fontSize);
  return w;
}

void layParagraph(const std::u32string& s, std::size_t from, std::size_t to, double fontSize, double maxWidth,
                  std::vector<Line>& out) {
  const bool wraps = maxWidth > 0 && std::isfinite(maxWidth);
  std::size_t start = from;
  // An empty paragraph still takes a line, so "a\n\nb" has three.
  if (start == to) {
    out.push_back({from, to, 0});
    return;
  }
  while (start < to) {
    double w = 0;
    std::size_t lastBreak = start;  // where the next line would start if we wrapped here
    std::size_t end = to;
    for (std::size_t i = start; i < to; ++i) {
      const char32_t c = s[i];
      const double cw = TextMetrics::characterWidth(c, fontSize);
      // Blanks never cause a wrap, so they hang past the edge. Requiring i > start gives every
      // line at least one character; without it a too narrow width would keep the outer loop from
      // advancing.
      if (wraps && !isBlank(c) && i > start && w + cw > maxWidth + kEpsilon) {
        // At size 10 and width 22, "ab cde" overflows at "d" (25) and goes back to the break after
        // the blank: "ab ", "cde". "abcdef" has no break, so it is cut at "e": "abcd", "ef".
        end = (lastBreak > start) ? lastBreak : i;
        break;
      }
      w += cw;
      // A wide character allows a break on both sides: after itself here, and before itself
      // through the look ahead below.
      if (isBlank(c) || isWide(c)) lastBreak = i + 1;
      else if (i + 1 < to && isWide(s[i + 1])) lastBreak = i + 1;
    }
    out.push_back({start, end, spanWidth(s, start, end, fontSize)});
    start = end;
  }
}

std::vector<Line> layOut(const std::u32string& s, double fontSize, double maxWidth) {
  std::vector<Line> out;
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < s.size()) {
    if (!isLineBreak(s[i])) {
      ++i;
      continue;
    }
    layParagraph(s, start, i, fontSize, maxWidth, out);
    // "\r\n" is stepped over as one break; taken separately it would add an empty line.
    i += (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ? 2 : 1;
    start = i;
  }
  // Text that ends in a line break has nothing left here, so no further line opens; empty text
  // yields no lines at all.
  if (start < s.size()) layParagraph(s, start, s.size(), fontSize, maxWidth, out);
  return out;
}

}  // namespace

double TextMetrics::characterWidth(char32_t c, double fontSize) {
  // Written as a negation so that a NaN size also gives 0.
  if (!(fontSize > 0)) return 0;
  // Must come before the type test, which would give the tab 0 as a control character.
  if (c == '\t') return 4 * fontSize * kNarrowFactor;
  const int type = u_charType(static_cast<UChar32>(c));
  if (type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK || type == U_FORMAT_CHAR || type == U_CONTROL_CHAR) return 0;
  if (isWide(c)) return fontSize;
  return fontSize * kNarrowFactor;
}

double TextMetrics::width(std::string_view text, double fontSize) {
  double w = 0;
  for (char32_t c : decode(text)) w += characterWidth(c, fontSize);
  return w;
}

std::vector<std::string> TextMetrics::lines(std::string_view text, double fontSize, double maxWidth) {
  const std::u32string s = decode(text);
  std::vector<std::string> out;
  for (const Line& line : layOut(s, fontSize, maxWidth)) {
    std::size_t to = line.to;
    while (to > line.from && isBlank(s[to - 1])) --to;
    out.push_back(encode(s, line.from, to));
  }
  return out;
}

TextSize TextMetrics::boundingSize(std::string_view text, double fontSize, double maxWidth, int maxLines) {
  const std::u32string s = decode(text);
  std::vector<Line> laid = layOut(s, fontSize, maxWidth);
  // Cutting before measuring means that dropped lines do not widen the result.
  if (maxLines > 0 && laid.size() > static_cast<std::size_t>(maxLines)) laid.resize(static_cast<std::size_t>(maxLines));
  TextSize size;
  for (const Line& line : laid) size.width = std::max(size.width, line.width);
  size.height = static_cast<double>(laid.size()) * lineHeight(fontSize);
  return size;
}

}  // namespace platform
