/*
 * Converts between moments and the wall-clock texts of one process-wide time zone, using ICU for
 * the offsets and the C library for the calendar fields. The zone is kept as a name behind a
 * mutex, and each conversion builds its own zone object from that name. Writing adds the offset to
 * the moment and formats the sum as if it were UTC; reading parses the text as UTC and then takes
 * the offset off.
 */
#include "sim/methods/TimeTexts.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <mutex>

#include <unicode/basictz.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

namespace vorn::sim::times {

namespace {

// A function's static is made on first use, so even a call during the program's static
// initialization finds the mutex ready.
std::mutex& zoneMutex() {
  static std::mutex mutex;
  return mutex;
}

// Empty until set: the host's zone.
std::string& zoneName() {
  static std::string name;
  return name;
}

std::unique_ptr<icu::TimeZone> makeZone(const std::string& name) {
  if (name.empty()) return nullptr;
  std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(name)));
  // For an unknown name ICU returns its unknown zone, not null, so both are tested.
  if (!zone || *zone == icu::TimeZone::getUnknown()) return nullptr;
  return zone;
}

std::string idOf(const icu::TimeZone& zone) {
  icu::UnicodeString id;
  zone.getID(id);
  std::string out;
  id.toUTF8String(out);
  return out;
}

// Copies the name under the lock and builds the zone outside it. An empty name is resolved again
// on each call, so a changed TZ takes effect. Callers dereference the result without a test and
// rely on the UTC fallback.
std::unique_ptr<icu::TimeZone> currentZone() {
  std::string name;
  {
    std::lock_guard lock(zoneMutex());
    name = zoneName();
  }
  if (name.empty()) name = hostTimeZone();
  auto zone = makeZone(name);
  return zone ? std::move(zone) : makeZone("UTC");
}

// Seconds the zone is ahead of UTC at that instant (`local`: the instant given as the zone's
// wall-clock time read as UTC).
double offsetOf(const icu::TimeZone& zone, double seconds, bool local) {
  int32_t raw = 0, dst = 0;
  UErrorCode status = U_ZERO_ERROR;
  if (local) {
    if (auto* basic = dynamic_cast<const icu::BasicTimeZone*>(&zone)) {
      // FORMER takes the offset before the change in both cases. When clocks jump from 02:00 (+1
      // h) to 03:00 (+2 h), the skipped 02:30 is read with +1 h and means 01:30 UTC.
      basic->getOffsetFromLocal(seconds * 1000.0, UCAL_TZ_LOCAL_FORMER, UCAL_TZ_LOCAL_FORMER, raw, dst, status);
      return U_FAILURE(status) ? 0 : (raw + dst) / 1000.0;
    }
  }
  zone.getOffset(seconds * 1000.0, local, raw, dst, status);
  return U_FAILURE(status) ? 0 : (raw + dst) / 1000.0;
}

}  // namespace

std::string hostTimeZone() {
  // TZ first, as the C library reads it; then what ICU finds in /etc/localtime.
  if (const char* tz = std::getenv("TZ"); tz && *tz) {
    // A leading colon is dropped: ":Europe/Paris" is looked up as "Europe/Paris".
    if (auto zone = makeZone(*tz == ':' ? tz + 1 : tz)) return idOf(*zone);
  }
  std::unique_ptr<icu::TimeZone> host(icu::TimeZone::detectHostTimeZone());
  if (host && *host != icu::TimeZone::getUnknown()) return idOf(*host);
  return "UTC";
}

bool setTimeZone(const std::string& name) {
  // Tested before the stored name is touched, so a refused name changes nothing.
  if (!name.empty() && !makeZone(name)) return false;
  std::lock_guard lock(zoneMutex());
  zoneName() = name;
  return true;
}

std::string timeZone() {
  auto zone = currentZone();
  return idOf(*zone);
}

double offsetAt(double secondsSince1970) { return offsetOf(*currentZone(), secondsSince1970, false); }

double momentOfWallTime(double wallSeconds) { return wallSeconds - offsetOf(*currentZone(), wallSeconds, true); }

std::string messageTime(double secondsSince1970) {
  // floor rounds down before 1970 too: -0.5 becomes -1, where a plain cast would give 0.
  const double at = std::floor(secondsSince1970);
  const std::time_t wall = static_cast<std::time_t>(at + offsetAt(at));
  std::tm fields{};
  gmtime_r(&wall, &fields);
  char text[32];
  std::strftime(text, sizeof text, "%Y/%m/%d %H:%M:%S", &fields);
  return text;
}

std::optional<double> windowTime(const std::string& text) {
  // Exactly 19 characters: 4 digits / 2 / 2 T 2 : 2 : 2.
  if (text.size() != 19) return std::nullopt;
  // 'd' stands for any digit and every other character for itself, so sscanf below is sure to find
  // its six numbers.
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
  // timegm carries days over in place: 31 April becomes 1 May, and the day 1 no longer equals the
  // 31 kept here.
  const int day = fields.tm_mday;
  fields.tm_year -= 1900;
  fields.tm_mon -= 1;
  const std::time_t wall = timegm(&fields);
  if (wall == static_cast<std::time_t>(-1) || fields.tm_mday != day) return std::nullopt;  // 31 April and the like
  return momentOfWallTime(static_cast<double>(wall));
}

}  // namespace vorn::sim::times
