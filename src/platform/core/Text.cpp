/*
 * Text comes in as UTF-8 and is decoded by one strict decoder that turns each bad byte into
 * U+FFFD. Functions that take or return positions convert the whole text to UTF-16, work on its
 * code units and convert back, so each such call costs time in proportion to the text. Replacing
 * and splitting need no positions, so they clean their input and search the bytes directly.
 * Nothing here keeps state between calls.
 */
#include "platform/core/Text.h"

#include <algorithm>

namespace platform::text {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at `i`, advancing `i`. A byte that does not start a well-formed
// sequence (overlong, surrogate, beyond U+10FFFF, truncated) yields U+FFFD and advances one byte.
char32_t decodeOne(std::string_view s, std::size_t& i, bool* valid = nullptr) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b0 = byte(i);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int extra = 0;
  char32_t cp = 0;
  char32_t min = 0;
  // C0 and C1 could only begin overlong forms, so two-byte leads start at C2; stray continuation
  // bytes (80 to BF) and F5 upward fall to the last branch.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    extra = 1, cp = b0 & 0x1F, min = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    extra = 2, cp = b0 & 0x0F, min = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    extra = 3, cp = b0 & 0x07, min = 0x10000;
  } else {
    ++i;
    if (valid) *valid = false;
    return kReplacement;
  }
  // The last byte needed is at i + extra and must lie inside the text: a three-byte lead at 4
  // needs byte 6, so a size of at least 7.
  if (i + static_cast<std::size_t>(extra) >= s.size()) {  // truncated sequence
    ++i;
    if (valid) *valid = false;
    return kReplacement;
  }
  // Each continuation byte adds six bits: E4 BD A0 starts as 4, becomes 0x13D, then 0x4F60.
  for (int k = 1; k <= extra; ++k) {
    const unsigned char b = byte(i + k);
    if ((b & 0xC0) != 0x80) {
      // Only the lead byte is consumed, so the byte that broke the sequence is read again on its
      // own: E4 41 42 gives U+FFFD, "A", "B".
      ++i;
      if (valid) *valid = false;
      return kReplacement;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  // The shape was right but the value may not be: E0 80 80 gives 0, below the minimum 0x800; ED A0
  // 80 gives the surrogate D800; F4 90 80 80 gives 0x110000.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    if (valid) *valid = false;
    return kReplacement;
  }
  i += static_cast<std::size_t>(extra) + 1;
  return cp;
}


std::u16string clampedSlice(const std::u16string& u, std::size_t location, std::size_t len) {
  // Returning here keeps the subtraction below from wrapping round and substr from throwing.
  // Comparing len with what remains, not location + len with the size, also avoids overflow for a
  // huge len.
  if (location >= u.size()) return {};
  len = std::min(len, u.size() - location);
  return u.substr(location, len);
}

bool isSpaceSeparator(char32_t c) {
  return c == 0x20 || c == 0x09 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

bool isNewline(char32_t c) { return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029; }

// Blanks between kept characters stay: " a b " keeps bytes 1 to 4, "a b". A bad byte decodes to
// U+FFFD, which neither trimming set holds, so it ends the trimming and comes out as U+FFFD.
template <class Pred>
std::string trimIf(std::string_view s, Pred pred) {
  // Walk code points; keep the span from the first to the last one that is not trimmed.
  std::size_t i = 0;
  std::size_t keepBegin = std::string_view::npos;
  std::size_t keepEnd = 0;
  while (i < s.size()) {
    const std::size_t at = i;
    const char32_t c = decodeOne(s, i);
    if (!pred(c)) {
      if (keepBegin == std::string_view::npos) keepBegin = at;
      keepEnd = i;
    }
  }
  if (keepBegin == std::string_view::npos) return {};
  return sanitizeUtf8(s.substr(keepBegin, keepEnd - keepBegin));
}

}  // namespace

// Does not check for surrogates, so callers must replace them first, as fromUtf16 does. U+1F600
// takes the last branch and gives F0 9F 98 80.
void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::u16string toUtf16(std::string_view utf8) {
  std::u16string out;
  // Enough for any input: a sequence of four bytes makes two units, and every shorter one or bad
  // byte makes one.
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    char32_t cp = decodeOne(utf8, i);
    if (cp >= 0x10000) {
      // The 20 bits left are split into two halves of ten: U+1F600 leaves 0xF600, giving D83D and
      // DE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

std::string fromUtf16(std::u16string_view u) {
  std::string out;
  out.reserve(u.size());
  for (std::size_t i = 0; i < u.size(); ++i) {
    const char16_t c = u[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < u.size() && u[i + 1] >= 0xDC00 && u[i + 1] <= 0xDFFF) {
      appendUtf8(out, 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (u[i + 1] - 0xDC00));
      // The pair used two units; the loop's own step covers only one of them.
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      appendUtf8(out, kReplacement);
    } else {
      appendUtf8(out, c);
    }
  }
  return out;
}

char32_t nextCodePoint(std::string_view utf8, std::size_t& i) { return decodeOne(utf8, i); }

bool isValidUtf8(std::string_view bytes) {
  // decodeOne only ever clears the flag, so it must start true; empty text is therefore valid.
  bool valid = true;
  std::size_t i = 0;
  while (i < bytes.size() && valid) decodeOne(bytes, i, &valid);
  return valid;
}

std::string sanitizeUtf8(std::string_view bytes) {
  if (isValidUtf8(bytes)) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size() + 8);
  std::size_t i = 0;
  while (i < bytes.size()) appendUtf8(out, decodeOne(bytes, i));
  return out;
}

// Counts while decoding, without building the UTF-16 text, and agrees with toUtf16(s).size(), bad
// bytes included.
std::size_t length(std::string_view s) {
  std::size_t n = 0;
  std::size_t i = 0;
  while (i < s.size()) n += decodeOne(s, i) >= 0x10000 ? 2 : 1;
  return n;
}

char16_t characterAt(std::string_view s, std::size_t index) {
  const auto u = toUtf16(s);
  return index < u.size() ? u[index] : char16_t{0};
}

std::string substring(std::string_view s, std::size_t location, std::size_t len) {
  // A cut inside a pair leaves a lone half, which fromUtf16 replaces: units 1 and 2 of an emoji
  // followed by "a" give U+FFFD and "a".
  return fromUtf16(clampedSlice(toUtf16(s), location, len));
}

std::string substring(std::string_view s, Range range) { return substring(s, range.location, range.length); }

// kNotFound is the largest size_t, so as a length it is clamped to the rest of the text.
std::string substringFromIndex(std::string_view s, std::size_t index) { return substring(s, index, kNotFound); }

std::string substringToIndex(std::string_view s, std::size_t index) { return substring(s, 0, index); }

Range rangeOf(std::string_view s, std::string_view needle, std::size_t from) {
  if (needle.empty()) return {kNotFound, 0};
  // Searching the UTF-16 form makes the answer an index in units: "好" in "你好" is at 1, though its
  // byte offset is 3.
  const auto hay = toUtf16(s);
  const auto pin = toUtf16(needle);
  if (from >= hay.size()) return {kNotFound, 0};
  const auto at = hay.find(pin, from);
  if (at == std::u16string::npos) return {kNotFound, 0};
  return {at, pin.size()};
}

std::size_t find(std::string_view s, std::string_view needle, std::size_t from) {
  return rangeOf(s, needle, from).location;
}

bool contains(std::string_view s, std::string_view needle) { return rangeOf(s, needle).found(); }

std::string replaceRange(std::string_view s, Range range, std::string_view replacement) {
  auto u = toUtf16(s);
  // Begin is clamped first so that the length left cannot go below zero; a location past the end
  // turns the replacement into an append.
  const std::size_t begin = std::min(range.location, u.size());
  const std::size_t len = std::min(range.length, u.size() - begin);
  u.replace(begin, len, toUtf16(replacement));
  return fromUtf16(u);
}

std::string replaceOccurrences(std::string_view s, std::string_view target, std::string_view replacement) {
  const std::string clean = sanitizeUtf8(s);
  if (target.empty()) return clean;
  const std::string t = sanitizeUtf8(target);
  const std::string r = sanitizeUtf8(replacement);
  std::string out;
  std::size_t pos = 0;
  for (;;) {
    // Valid UTF-8 is self-synchronising: a byte match of valid text is a character match.
    const std::size_t at = clean.find(t, pos);
    if (at == std::string::npos) break;
    out.append(clean, pos, at - pos);
    out += r;
    // The search goes on after the match in the source, so replaced text is not searched again:
    // "aaa" with "aa" turned into "b" gives "ba".
    pos = at + t.size();
  }
  out.append(clean, pos, std::string::npos);
  return out;
}

std::vector<std::string> components(std::string_view s, std::string_view separator) {
  const std::string clean = sanitizeUtf8(s);
  std::vector<std::string> out;
  // An empty separator would match at pos for ever without moving it, so it must be dealt with
  // before the loop.
  if (separator.empty()) {
    out.push_back(clean);
    return out;
  }
  const std::string sep = sanitizeUtf8(separator);
  std::size_t pos = 0;
  for (;;) {
    const std::size_t at = clean.find(sep, pos);
    if (at == std::string::npos) break;
    out.push_back(clean.substr(pos, at - pos));
    pos = at + sep.size();
  }
  // The tail is added even when empty, so there is one more piece than separators: "a,,b," gives
  // "a", "", "b", "".
  out.push_back(clean.substr(pos));
  return out;
}

std::string trimWhitespace(std::string_view s) { return trimIf(s, isSpaceSeparator); }

std::string trimWhitespaceAndNewlines(std::string_view s) {
  return trimIf(s, [](char32_t c) { return isSpaceSeparator(c) || isNewline(c); });
}

// Bytes of multi-byte characters are all outside the ASCII range, so changing byte by byte leaves
// them whole. Invalid bytes pass through, as nothing is decoded.
std::string lowercaseAscii(std::string_view s) {
  std::string out(s);
  for (auto& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string uppercaseAscii(std::string_view s) {
  std::string out(s);
  for (auto& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

}  // namespace platform::text
