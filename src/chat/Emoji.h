#pragma once

#include <string>
#include <vector>

namespace vorn {

class Emoji {
 public:
  // The one character of a code point, as UTF-8. Written as four bytes: only code points of
  // U+10000 to U+3FFFF are ever passed (the emoji planes).
  static std::string emojiWithCode(char32_t code);
  // The chat's emoticon choice (EmojiEmoticons::allEmoticons).
  static std::vector<std::string> allEmoji();
};

}  // namespace vorn
