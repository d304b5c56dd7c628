#include "foundation/PinyinInitials.h"

#include <string>

#include "platform/core/Bundle.h"
#include "platform/core/Text.h"

namespace vorn {

namespace {

constexpr char16_t kFirstHan = 0x4E00;
constexpr char16_t kLastHan = 0x9FA5;
constexpr std::size_t kTableSize = kLastHan - kFirstHan + 1;

// The letters in code order; empty when the table is missing or not whole, so that a damaged
// bundle gives "#" sections rather than letters of the wrong characters.
std::string readTable() {
  auto contents = platform::Bundle::main()->contentsOfResource("PinyinInitials", "txt");
  if (!contents) return {};
  std::string letters;
  letters.reserve(kTableSize);
  for (char c : *contents) {
    if (c == '\n' || c == '\r') continue;
    if (c < 'a' || c > 'z') return {};
    letters.push_back(c);
  }
  if (letters.size() != kTableSize) return {};
  return letters;
}

const std::string& letterTable() {
  static const std::string letters = readTable();
  return letters;
}

}  // namespace

signed char initialLetterForCharacter(char16_t hanzi) {
  if (hanzi >= kFirstHan && hanzi <= kLastHan) {
    const std::string& letters = letterTable();
    return letters.empty() ? 0 : static_cast<signed char>(letters[hanzi - kFirstHan]);
  }
  if (hanzi == kLastHan + 1) return 0;
  return static_cast<signed char>(hanzi & 0xFF);
}

int letterGroupOfName(const std::string& name) {
  const std::u16string units = platform::text::toUtf16(name);
  const signed char c = units.empty() ? 0 : initialLetterForCharacter(units[0]);
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a';
  return kOtherLetterGroup;
}

}  // namespace vorn
