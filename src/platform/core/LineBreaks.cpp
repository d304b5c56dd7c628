#include "platform/core/LineBreaks.h"

#include <cstdint>
#include <memory>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/utext.h>
#include <unicode/utf16.h>

namespace platform::text {

namespace {

// Making a line iterator reads its rules: one a thread, for every text after it; none when the
// rules cannot be read.
icu::BreakIterator* lineIterator() {
  static thread_local const std::unique_ptr<icu::BreakIterator> iterator = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> made(icu::BreakIterator::createLineInstance(icu::Locale("zh"), status));
    if (U_FAILURE(status)) made.reset();
    return made;
  }();
  return iterator.get();
}

}  // namespace

bool findLineBreaks(std::u32string_view characters, std::vector<char>& before) {
  before.assign(characters.size(), 0);
  icu::BreakIterator* iterator = lineIterator();
  if (!iterator) return false;
  static thread_local std::vector<UChar> units;
  static thread_local std::vector<std::int32_t> firstUnit;  // of each character
  units.clear();
  firstUnit.clear();
  for (char32_t c : characters) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;  // no character: read as the replacement
    firstUnit.push_back(static_cast<std::int32_t>(units.size()));
    if (c > 0xFFFF) {
      units.push_back(static_cast<UChar>(U16_LEAD(c)));
      units.push_back(static_cast<UChar>(U16_TRAIL(c)));
    } else {
      units.push_back(static_cast<UChar>(c));
    }
  }
  UErrorCode status = U_ZERO_ERROR;
  UText text = UTEXT_INITIALIZER;
  utext_openUChars(&text, units.data(), static_cast<std::int64_t>(units.size()), &status);
  iterator->setText(&text, status);
  if (U_SUCCESS(status)) {
    std::size_t k = 0;
    for (std::int32_t at = iterator->first(); at != icu::BreakIterator::DONE; at = iterator->next()) {
      while (k < firstUnit.size() && firstUnit[k] < at) ++k;
      if (k > 0 && k < firstUnit.size() && firstUnit[k] == at) before[k] = 1;
    }
  }
  utext_close(&text);
  if (U_FAILURE(status)) before.assign(characters.size(), 0);
  return U_SUCCESS(status);
}

}  // namespace platform::text
