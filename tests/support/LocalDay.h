#pragma once

#include <cmath>

#include "sim/methods/TimeTexts.h"

namespace vorn::test {

// Seconds from `now` (seconds since 1970) to the next 12:00 of the local marketplace's zone.
// Tests of the marketplace's calendar days move its clock there first, so that "later the same
// day" holds whenever they run.
inline double secondsToNextNoon(double now) {
  const double wall = now + sim::times::offsetAt(now);
  const double sinceMidnight = wall - std::floor(wall / 86400) * 86400;
  return sinceMidnight < 12 * 3600 ? 12 * 3600 - sinceMidnight : 36 * 3600 - sinceMidnight;
}

}  // namespace vorn::test
