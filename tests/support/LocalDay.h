#pragma once

#include <ctime>

namespace vorn::test {

// Seconds from `now` (seconds since 1970) to the next 12:00 of the local time zone. Tests of
// the marketplace's calendar days move its clock there first, so that "later the same day" holds
// whenever they run.
inline double secondsToNextNoon(double now) {
  const std::time_t seconds = static_cast<std::time_t>(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const double sinceMidnight =
      local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec + (now - static_cast<double>(seconds));
  return sinceMidnight < 12 * 3600 ? 12 * 3600 - sinceMidnight : 36 * 3600 - sinceMidnight;
}

}  // namespace vorn::test
