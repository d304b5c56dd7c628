/*
 * Writes a code point as four UTF-8 bytes, and gets the chat's emoticon choice from
 * EmojiEmoticons.
 */
#include "chat/Emoji.h"

#include "chat/EmojiEmoticons.h"

namespace vorn {

std::string Emoji::emojiWithCode(char32_t code) {
  // The fixed lead byte 0xF0 carries no bits of the code, so they all sit in the last three bytes:
  // 0x1F60A gives F0 9F 98 8A.
  return std::string{static_cast<char>(0xF0), static_cast<char>(0x80 + ((code >> 12) & 0x3F)),
                     static_cast<char>(0x80 + ((code >> 6) & 0x3F)), static_cast<char>(0x80 + (code & 0x3F))};
}

std::vector<std::string> Emoji::allEmoji() { return EmojiEmoticons::allEmoticons(); }

}  // namespace vorn
