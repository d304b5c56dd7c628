#include "sim/methods/TimeTexts.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace vorn::sim::times {

std::string messageTime(double secondsSince1970) {
  const std::time_t seconds = static_cast<std::time_t>(std::floor(secondsSince1970));
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y/%m/%d %H:%M:%S", &local);
  return text;
}

std::optional<double> windowTime(const std::string& text) {
  // Exactly 19 characters: 4 digits / 2 / 2 T 2 : 2 : 2.
  if (text.size() != 19) return std::nullopt;
  static const char shape[] = "dddd/dd/ddTdd:dd:dd";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (shape[i] == 'd' ? (c < '0' || c > '9') : c != shape[i]) return std::nullopt;
  }
  std::tm local{};
  std::sscanf(text.c_str(), "%4d/%2d/%2dT%2d:%2d:%2d", &local.tm_year, &local.tm_mon, &local.tm_mday, &local.tm_hour,
              &local.tm_min, &local.tm_sec);
  if (local.tm_mon < 1 || local.tm_mon > 12 || local.tm_mday < 1 || local.tm_mday > 31 || local.tm_hour > 23 ||
      local.tm_min > 59 || local.tm_sec > 60)
    return std::nullopt;
  const int day = local.tm_mday;
  local.tm_year -= 1900;
  local.tm_mon -= 1;
  local.tm_isdst = -1;
  const std::time_t seconds = std::mktime(&local);
  if (seconds == static_cast<std::time_t>(-1) || local.tm_mday != day) return std::nullopt;  // 31 April and the like
  return static_cast<double>(seconds);
}

}  // namespace vorn::sim::times
