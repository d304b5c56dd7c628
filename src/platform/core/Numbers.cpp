/*
 * Both functions compare with the range's ends before they cast.
 */
#include "platform/core/Numbers.h"

#include <cmath>
#include <limits>

namespace platform {

namespace {
constexpr double kTwoToThe63 = 9223372036854775808.0;  // exact in a double
}  // namespace

std::optional<long long> wholeNumber(double value) {
  // -2^63 fits and is let in; 2^63 is one past the largest long long, so the upper comparison is
  // strict.
  if (!(value >= -kTwoToThe63 && value < kTwoToThe63)) return std::nullopt;  // NaN fails too
  return static_cast<long long>(std::trunc(value));
}

long long clampedWholeNumber(double value) {
  if (std::isnan(value)) return 0;
  if (value >= kTwoToThe63) return std::numeric_limits<long long>::max();
  if (value <= -kTwoToThe63) return std::numeric_limits<long long>::min();
  return static_cast<long long>(std::trunc(value));
}

}  // namespace platform
