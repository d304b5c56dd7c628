/*
 * Judges an edit before it is applied, from the current text, the length it replaces and the text
 * it inserts.
 */
#include "foundation/DigitCode.h"

#include <algorithm>

#include "platform/core/Text.h"

namespace vorn {

DigitCodeChange digitCodeChange(std::string_view current, std::size_t replacedLength, std::string_view inserted,
                                std::size_t maxLength) {
  if (inserted.empty()) return DigitCodeChange::kTaken;
  if (!std::all_of(inserted.begin(), inserted.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return DigitCodeChange::kNotADigit;
  const std::size_t length = platform::text::length(current);
  // Capped so the unsigned subtraction cannot wrap; replacing 2 of 6 digits with 3 makes 7, too
  // long for 6.
  const std::size_t kept = length - std::min(replacedLength, length);
  return kept + inserted.size() > maxLength ? DigitCodeChange::kTooLong : DigitCodeChange::kTaken;
}

}  // namespace vorn
