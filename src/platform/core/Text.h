#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform::text {

// Texts are UTF-8 std::string; the phone platform counts and indexes text in UTF-16 code
// units, so every length, index and range here is in UTF-16 code units. An emoji outside the
// basic plane counts 2, a CJK character 1.
//
// Every function is total: invalid UTF-8 reads as U+FFFD (one unit per bad byte), indexes and
// ranges past the end are clamped, and a cut through the middle of a surrogate pair leaves
// U+FFFD in place of the half character (UTF-8 cannot hold half a pair).

// NSNotFound: the location of a range that was not found.
inline constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);

struct Range {
  std::size_t location = 0;
  std::size_t length = 0;
  bool found() const { return location != kNotFound; }
  std::size_t end() const { return location + length; }
  bool operator==(const Range&) const = default;
};

// UTF-8 <-> UTF-16. Invalid input never fails: bad bytes or lone surrogates become U+FFFD.
std::u16string toUtf16(std::string_view utf8);
std::string fromUtf16(std::u16string_view utf16);

// The code point at byte `i` of the UTF-8 text, moving `i` past it; a bad byte reads as U+FFFD
// and moves one byte, as toUtf16 reads it. `i` must be before the end.
char32_t nextCodePoint(std::string_view utf8, std::size_t& i);
// Appends the code point (at most U+10FFFF) as UTF-8.
void appendUtf8(std::string& out, char32_t cp);

bool isValidUtf8(std::string_view bytes);
// The text with every invalid byte sequence replaced by U+FFFD (valid text is returned as is).
std::string sanitizeUtf8(std::string_view bytes);

std::size_t length(std::string_view s);

// The code unit at `index`; 0 when the index is past the end.
char16_t characterAt(std::string_view s, std::size_t index);

// Substrings by UTF-16 range, clamped to the text.
std::string substring(std::string_view s, std::size_t location, std::size_t length);
std::string substring(std::string_view s, Range range);
std::string substringFromIndex(std::string_view s, std::size_t index);
std::string substringToIndex(std::string_view s, std::size_t index);

// The first occurrence of `needle` at or after `from`; {kNotFound, 0} when absent or when the
// needle is empty (as the platform answers).
Range rangeOf(std::string_view s, std::string_view needle, std::size_t from = 0);
// The location alone (kNotFound when absent).
std::size_t find(std::string_view s, std::string_view needle, std::size_t from = 0);
bool contains(std::string_view s, std::string_view needle);

// The text with `range` (clamped) replaced by `replacement`.
std::string replaceRange(std::string_view s, Range range, std::string_view replacement);
// Every occurrence of `target` replaced (an empty target changes nothing).
std::string replaceOccurrences(std::string_view s, std::string_view target, std::string_view replacement);
// The pieces between occurrences of `separator` (the whole text when there is none).
std::vector<std::string> components(std::string_view s, std::string_view separator);

// Trims the platform's white space set: space, tab and the other Unicode space separators.
std::string trimWhitespace(std::string_view s);
// Same, plus line and paragraph separators (\n, \r, U+0085, U+2028, U+2029, \v, \f).
std::string trimWhitespaceAndNewlines(std::string_view s);

// ASCII letters only; every other byte is kept.
std::string lowercaseAscii(std::string_view s);
std::string uppercaseAscii(std::string_view s);

}  // namespace platform::text
