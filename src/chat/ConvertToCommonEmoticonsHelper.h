#pragma once

#include <string>

namespace vorn {

// The chat service carries emoticons as bracketed text codes ("[):]"), not as emoji: outgoing
// texts turn the table's emoji into codes, shown texts turn codes back. Anything outside the
// table passes through unchanged.
class ConvertToCommonEmoticonsHelper {
 public:
  // Emoji to codes; used on every outgoing text message.
  static std::string convertToCommonEmoticons(const std::string& text);
  // Codes to emoji; used on every text row before it is measured and shown.
  static std::string convertToSystemEmoticons(const std::string& text);
};

}  // namespace vorn
