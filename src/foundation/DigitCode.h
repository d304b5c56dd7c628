#pragma once

#include <cstddef>
#include <string_view>

namespace vorn {

// What a six-digit code field (an SMS code, a payment password) makes of a change to its text,
// typed or pasted alike: inserting anything but decimal digits is refused with the field's
// warning; a change that would make the text longer than `maxLength` is refused quietly (a full
// field takes deletions only); deletions are always taken. Lengths are in UTF-16 code units.
enum class DigitCodeChange { kTaken, kNotADigit, kTooLong };

DigitCodeChange digitCodeChange(std::string_view current, std::size_t replacedLength, std::string_view inserted,
                                std::size_t maxLength = 6);

}  // namespace vorn
