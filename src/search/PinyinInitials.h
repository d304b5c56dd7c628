#pragma once

#include <string>

namespace vorn {

// The lower-case initial of the Mandarin reading (pinyin) of a CJK character, for A-Z indexes:
// a letter for U+4E00 to U+9FA5 (never i, u or v), 0 for U+9FA6, and the low byte, as a signed
// value, of any other code unit (so ASCII letters and digits give themselves). The letters come
// from the bundle's table "PinyinInitials.txt", read once; without a readable table the CJK
// range gives 0. Any thread.
signed char initialLetterForCharacter(char16_t hanzi);

// The A-Z index group of a name by the initial of its first character: 0-25 for A to Z (either
// case, a Chinese character by its pinyin), kOtherLetterGroup ("#") for anything else and for
// an empty name. Any thread.
inline constexpr int kOtherLetterGroup = 26;
int letterGroupOfName(const std::string& name);

}  // namespace vorn
