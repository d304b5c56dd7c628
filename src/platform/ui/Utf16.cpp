/*
 * Cuts and edits UTF-8 text at UTF-16 offsets. Each public function here converts its whole text
 * to code units and checks there for surrogate pairs, so offsets count units while the strings
 * passed in stay UTF-8.
 */
#include "platform/ui/Utf16.h"

namespace ui::utf16 {

namespace {

bool isHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Whether `offset` lies between two characters of `units` (not inside a surrogate pair).
bool isBoundary(const std::u16string& units, std::size_t offset) {
  // Both ends of the text are boundaries; settling them here keeps the two reads below in range.
  if (offset == 0 || offset >= units.size()) return offset <= units.size();
  return !(isHighSurrogate(units[offset - 1]) && isLowSurrogate(units[offset]));
}

}  // namespace

std::vector<std::string> characters(std::string_view utf8) {
  const auto units = platform::text::toUtf16(utf8);
  std::vector<std::string> out;
  for (std::size_t i = 0; i < units.size();) {
    // A surrogate without its partner counts as one character.
    const std::size_t n = (isHighSurrogate(units[i]) && i + 1 < units.size() && isLowSurrogate(units[i + 1])) ? 2 : 1;
    out.push_back(platform::text::fromUtf16(std::u16string_view(units).substr(i, n)));
    i += n;
  }
  return out;
}

bool replace(std::string& text, Range range, std::string_view replacement) {
  const auto units = platform::text::toUtf16(text);
  // The location test comes first so that the subtraction cannot wrap. With 5 units, location 3
  // and length 3 fail, since 3 > 2.
  if (range.location > units.size() || range.length > units.size() - range.location) return false;
  if (!isBoundary(units, range.location) || !isBoundary(units, range.end())) return false;
  text = platform::text::replaceRange(text, range, replacement);
  return true;
}

std::size_t lastCharacterLength(std::string_view utf8) {
  const auto units = platform::text::toUtf16(utf8);
  if (units.empty()) return 0;
  const std::size_t n = units.size();
  return (n >= 2 && isLowSurrogate(units[n - 1]) && isHighSurrogate(units[n - 2])) ? 2 : 1;
}

std::string prefix(std::string_view utf8, std::size_t count) {
  const auto units = platform::text::toUtf16(utf8);
  std::size_t end = std::min(count, units.size());
  // For "a" plus a surrogate pair, count 2 falls inside the pair and drops to 1; offset 0 is a
  // boundary, so this never wraps.
  if (!isBoundary(units, end)) --end;
  return platform::text::fromUtf16(std::u16string_view(units).substr(0, end));
}

}  // namespace ui::utf16
