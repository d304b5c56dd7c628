#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Range.h"

// Counting UTF-8 text in UTF-16 code units, as the platform's text ranges do. A byte that is
// not valid UTF-8 counts as one unit (the platform would show a replacement character).
// FIXME: switch to the shared text helpers of platform/core once they exist; this copy is
// private to the UI layer.
namespace ui::utf16 {

std::size_t length(std::string_view utf8);
// The text split into characters (Unicode scalars), each as its UTF-8 bytes.
std::vector<std::string> characters(std::string_view utf8);
// The byte offset of a UTF-16 offset; none when it lies past the end or inside a character.
std::optional<std::size_t> byteOffset(std::string_view utf8, std::size_t unitOffset);
// Replaces the UTF-16 range; false (text unchanged) when the range does not fit the text.
bool replace(std::string& text, Range range, std::string_view replacement);
// UTF-16 length of the last character (0 for an empty text).
std::size_t lastCharacterLength(std::string_view utf8);
// The first `units` UTF-16 units of the text (never splitting a character).
std::string prefix(std::string_view utf8, std::size_t units);

}  // namespace ui::utf16
