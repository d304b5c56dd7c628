#pragma once

#include <string>
#include <string_view>

namespace vorn {

// True for one or more characters, every one in U+4E00 to U+9FA5 (the common CJK ideographs);
// false for the empty text and any text with a Latin letter, digit, blank or punctuation.
bool isChinese(std::string_view text);

// The text with every blank " " removed (other white space stays).
std::string removeEmpetyCharacter(std::string_view text);

}  // namespace vorn
