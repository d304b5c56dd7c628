/*
 * Checks and trims short texts.
 */
#include "foundation/StringValid.h"

#include <algorithm>

#include "platform/core/Text.h"

namespace vorn {

bool isChinese(std::string_view text) {
  if (!platform::text::isValidUtf8(text)) return false;
  const std::u16string u = platform::text::toUtf16(text);
  // Characters above U+FFFF arrive as surrogates, D800 and up, so they fall outside the range and
  // fail.
  return !u.empty() && std::all_of(u.begin(), u.end(), [](char16_t c) { return c >= 0x4E00 && c <= 0x9FA5; });
}

std::string removeEmpetyCharacter(std::string_view text) {
  std::string out(text);
  std::erase(out, ' ');
  return out;
}

}  // namespace vorn
