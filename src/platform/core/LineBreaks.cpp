#include "platform/core/LineBreaks.h"

#include <cstdint>
#include <memory>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>
#include <unicode/utf16.h>

namespace platform::text {

namespace {

// Making an iterator reads its rules: one of each kind a thread, for every text after it; none
// when the rules cannot be read.
icu::BreakIterator* lineIterator() {
  static thread_local const std::unique_ptr<icu::BreakIterator> iterator = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> made(icu::BreakIterator::createLineInstance(icu::Locale("zh"), status));
    if (U_FAILURE(status)) made.reset();
    return made;
  }();
  return iterator.get();
}

icu::BreakIterator* characterIterator() {
  static thread_local const std::unique_ptr<icu::BreakIterator> iterator = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> made(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) made.reset();
    return made;
  }();
  return iterator.get();
}

// Sets at[k] for each character k (not the first) where the iterator finds a boundary, clears
// the others; false (nothing set) when it cannot run.
bool findBoundaries(icu::BreakIterator* iterator, std::u32string_view characters, std::vector<char>& at) {
  at.assign(characters.size(), 0);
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
    for (std::int32_t unit = iterator->first(); unit != icu::BreakIterator::DONE; unit = iterator->next()) {
      while (k < firstUnit.size() && firstUnit[k] < unit) ++k;
      if (k > 0 && k < firstUnit.size() && firstUnit[k] == unit) at[k] = 1;
    }
  }
  utext_close(&text);
  if (U_FAILURE(status)) at.assign(characters.size(), 0);
  return U_SUCCESS(status);
}

}  // namespace

bool findLineBreaks(std::u32string_view characters, std::vector<char>& before) {
  return findBoundaries(lineIterator(), characters, before);
}

bool findClusterStarts(std::u32string_view characters, std::vector<char>& starts) {
  const bool found = findBoundaries(characterIterator(), characters, starts);
  if (!found) starts.assign(characters.size(), 1);
  if (!starts.empty()) starts[0] = 1;
  return found;
}

bool joinsACluster(char32_t c) {
  // Latin, its marks' neighbours and the ideographs join nothing: most texts end the look here.
  if (c < 0x300 || (c >= 0x3400 && c <= 0x9FFF)) return false;
  if (c > 0x10FFFF) return false;
  switch (u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_GRAPHEME_CLUSTER_BREAK)) {
    case U_GCB_OTHER:
    case U_GCB_CONTROL:
    case U_GCB_CR:
    case U_GCB_LF:
      return false;
    default:
      return true;
  }
}

}  // namespace platform::text
