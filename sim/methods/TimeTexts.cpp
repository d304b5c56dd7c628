#include "sim/methods/TimeTexts.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>
#include <mutex>

#include <unicode/basictz.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

namespace vorn::sim::times {

namespace {

constexpr const char* kDefaultZone = "Asia/Shanghai";

std::mutex& zoneMutex() {
  static std::mutex mutex;
  return mutex;
}

std::string& zoneName() {
  static std::string name = kDefaultZone;
  return name;
}

std::unique_ptr<icu::TimeZone> makeZone(const std::string& name) {
  std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(name)));
  if (!zone || *zone == icu::TimeZone::getUnknown()) return nullptr;
  return zone;
}

std::unique_ptr<icu::TimeZone> currentZone() {
  std::string name;
  {
    std::lock_guard lock(zoneMutex());
    name = zoneName();
  }
  auto zone = makeZone(name);
  return zone ? std::move(zone) : makeZone(kDefaultZone);
}

// Seconds the zone is ahead of UTC at that instant (`local`: the instant given as the zone's
// wall-clock time read as UTC).
double offsetOf(const icu::TimeZone& zone, double seconds, bool local) {
  int32_t raw = 0, dst = 0;
  UErrorCode status = U_ZERO_ERROR;
  if (local) {
    // A wall-clock time that a change of offset skips or repeats is read as the earlier offset.
    if (auto* basic = dynamic_cast<const icu::BasicTimeZone*>(&zone)) {
      basic->getOffsetFromLocal(seconds * 1000.0, UCAL_TZ_LOCAL_FORMER, UCAL_TZ_LOCAL_FORMER, raw, dst, status);
      return U_FAILURE(status) ? 0 : (raw + dst) / 1000.0;
    }
  }
  zone.getOffset(seconds * 1000.0, local, raw, dst, status);
  return U_FAILURE(status) ? 0 : (raw + dst) / 1000.0;
}

}  // namespace

void setTimeZone(const std::string& name) {
  if (!makeZone(name)) return;
  std::lock_guard lock(zoneMutex());
  zoneName() = name;
}

std::string messageTime(double secondsSince1970) {
  const auto zone = currentZone();
  const double at = std::floor(secondsSince1970);
  const std::time_t wall = static_cast<std::time_t>(at + (zone ? offsetOf(*zone, at, false) : 0));
  std::tm fields{};
  gmtime_r(&wall, &fields);
  char text[32];
  std::strftime(text, sizeof text, "%Y/%m/%d %H:%M:%S", &fields);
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
  std::tm fields{};
  std::sscanf(text.c_str(), "%4d/%2d/%2dT%2d:%2d:%2d", &fields.tm_year, &fields.tm_mon, &fields.tm_mday,
              &fields.tm_hour, &fields.tm_min, &fields.tm_sec);
  if (fields.tm_mon < 1 || fields.tm_mon > 12 || fields.tm_mday < 1 || fields.tm_mday > 31 || fields.tm_hour > 23 ||
      fields.tm_min > 59 || fields.tm_sec > 60)
    return std::nullopt;
  const int day = fields.tm_mday;
  fields.tm_year -= 1900;
  fields.tm_mon -= 1;
  const std::time_t wall = timegm(&fields);
  if (wall == static_cast<std::time_t>(-1) || fields.tm_mday != day) return std::nullopt;  // 31 April and the like
  const auto zone = currentZone();
  const double seconds = static_cast<double>(wall);
  return seconds - (zone ? offsetOf(*zone, seconds, true) : 0);
}

}  // namespace vorn::sim::times
