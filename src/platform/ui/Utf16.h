#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Range.h"

// The edits the UI layer makes on text in UTF-16 code units, built on the core text helpers
// (platform/core/Text.h): unlike those, which clamp, these refuse a range that does not fit the
// text or that cuts a character in two, so that a keystroke never corrupts a text.
namespace ui::utf16 {

inline std::size_t length(std::string_view utf8) { return platform::text::length(utf8); }
// The text split into characters (Unicode scalars), each as its UTF-8 bytes.
std::vector<std::string> characters(std::string_view utf8);
// Replaces the UTF-16 range; false (text unchanged) when the range does not fit the text or
// starts or ends inside a character.
bool replace(std::string& text, Range range, std::string_view replacement);
// UTF-16 length of the last character (0 for an empty text).
std::size_t lastCharacterLength(std::string_view utf8);
// The first `units` UTF-16 units of the text (never splitting a character).
std::string prefix(std::string_view utf8, std::size_t units);

}  // namespace ui::utf16
