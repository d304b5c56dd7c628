#pragma once

#include <optional>

namespace platform {

// Whole numbers from reals read from outside (replies, pushes, stored files). Casting a real
// that an integer cannot hold is undefined behaviour, so every such reading goes through here.

// The real without its fraction (toward zero); none for NaN, infinities and reals beyond
// the range of a 64-bit integer.
std::optional<long long> wholeNumber(double value);
// The real without its fraction, held to the range of a 64-bit integer; NaN gives 0.
long long clampedWholeNumber(double value);

}  // namespace platform
