/*
 * Checks the two conversions from double to long long: both cut the fraction toward zero, but out
 * of range one gives no value and the other the nearer limit.
 */
#include "platform/core/Numbers.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

TEST(Numbers, RealsBecomeWholeNumbersOnlyWithinTheRangeOfAnInteger) {
  constexpr long long kMax = std::numeric_limits<long long>::max();
  constexpr long long kMin = std::numeric_limits<long long>::min();
  const double nan = std::nan("");
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double real;
    std::optional<long long> whole;
    long long clamped;
  };
  // 9007199254740993 is 2^53 + 1, which a double cannot hold, so the literal itself is already
  // 2^53. 9223372036854774784 is 2^63 - 1024, the largest double below 2^63. NaN has no nearer
  // limit and clamps to 0.
  const Case cases[] = {
      {0.0, 0, 0},
      {2.9, 2, 2},
      {-2.9, -2, -2},
      {9007199254740993.0, 9007199254740992LL, 9007199254740992LL},
      {-9223372036854775808.0, kMin, kMin},        // -2^63 fits
      {9223372036854775808.0, std::nullopt, kMax},  // 2^63 does not
      {9223372036854774784.0, 9223372036854774784LL, 9223372036854774784LL},
      {1e300, std::nullopt, kMax},
      {-1e300, std::nullopt, kMin},
      {inf, std::nullopt, kMax},
      {-inf, std::nullopt, kMin},
      {nan, std::nullopt, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.real);
    EXPECT_EQ(platform::wholeNumber(c.real), c.whole);
    EXPECT_EQ(platform::clampedWholeNumber(c.real), c.clamped);
  }
}

}  // namespace
