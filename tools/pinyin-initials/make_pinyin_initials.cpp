// Writes the table of pinyin initials behind initialLetterForCharacter: one lower-case letter
// for each code unit from U+4E00 to U+9FA5, in code order, 100 letters a line.
//
//   tools/pinyin-initials/generate.sh            (rewrites resources/PinyinInitials.txt)
//
// Readings come from ICU's Han-Latin transliterator, asked one character at a time, then
// folded to plain ASCII (Latin-ASCII) so that "ā" counts as "a".
//
// Characters with several readings: the table keeps the reading Han-Latin gives the character
// standing alone. Han-Latin's rules (CLDR) hold one reading per character, picked from the
// Unihan readings, most often the commonest one; a few come out otherwise (长 gives zhang, not
// chang; 行 xing; 重 zhong). The table is asked about the first character of a game's name
// and about single typed characters, never about words, so a reading that depends on the
// next character cannot be chosen anyway; Han-Latin's single choice is kept as it is.
//
// Characters Han-Latin has no reading for (ten in this range) are decided here: eight
// characters for measures made of two syllables take the initial of their first syllable
// (兙 shíkè, 兡 bǎikè, 嗧 jiālún, 瓧 shíwǎ, 瓰 fēnwǎ, 瓱 máowǎ, 瓼 lǐwǎ, 甅 líwǎ); the two that
// have no Mandarin reading at all (桛, 烪) take the initial of the character before them in
// code order. The tool fails if any other character is left without a letter.
#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr char16_t kFirst = 0x4E00;
constexpr char16_t kLast = 0x9FA5;
constexpr int kLineLength = 100;

const std::map<char16_t, char> kMeasureCharacters = {
    {0x5159, 's'}, {0x5161, 'b'}, {0x55E7, 'j'}, {0x74E7, 's'},
    {0x74F0, 'f'}, {0x74F1, 'm'}, {0x74FC, 'l'}, {0x7505, 'l'},
};
const char16_t kNoMandarinReading[] = {0x685B, 0x70EA};

bool isLowerLetter(char c) { return c >= 'a' && c <= 'z'; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_pinyin_initials OUTPUT\n";
    return 2;
  }
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Transliterator> toLatin(
      icu::Transliterator::createInstance("Han-Latin; Latin-ASCII; Lower", UTRANS_FORWARD, status));
  if (U_FAILURE(status) || !toLatin) {
    std::cerr << "make_pinyin_initials: no Han-Latin transliterator: " << u_errorName(status) << "\n";
    return 1;
  }

  std::string table;
  for (char32_t code = kFirst; code <= kLast; ++code) {
    const auto unit = static_cast<char16_t>(code);
    char letter = 0;
    if (auto it = kMeasureCharacters.find(unit); it != kMeasureCharacters.end()) {
      letter = it->second;
    } else if (unit == kNoMandarinReading[0] || unit == kNoMandarinReading[1]) {
      letter = table.back();
    } else {
      icu::UnicodeString text(static_cast<UChar>(unit));
      toLatin->transliterate(text);
      std::string reading;
      text.toUTF8String(reading);
      if (!reading.empty() && isLowerLetter(reading[0])) letter = reading[0];
    }
    if (!isLowerLetter(letter)) {
      std::fprintf(stderr, "make_pinyin_initials: no reading for U+%04X\n", static_cast<unsigned>(code));
      return 1;
    }
    table.push_back(letter);
  }

  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  for (std::size_t i = 0; i < table.size(); i += kLineLength) out << table.substr(i, kLineLength) << '\n';
  if (!out) {
    std::cerr << "make_pinyin_initials: cannot write " << argv[1] << "\n";
    return 1;
  }
  std::cerr << "make_pinyin_initials: " << table.size() << " letters written to " << argv[1] << "\n";
  return 0;
}
