/*
 * Zones are kept as names, and ICU is asked afresh for each lookup and offset. Every name from
 * outside goes through named(), which rejects what ICU does not know, so a TimeZone holds a name
 * that can be resolved again later. The default zone is a shared optional name under a mutex;
 * while it is unset, the system zone is worked out on each request.
 */
#include "platform/core/TimeZone.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>

#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include "platform/core/Reset.h"

namespace platform {

namespace {
std::string fromIcu(const icu::UnicodeString& s) {
  std::string out;
  s.toUTF8String(out);
  return out;
}

std::unique_ptr<icu::TimeZone> icuZone(const std::string& name) {
  return std::unique_ptr<icu::TimeZone>(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(name)));
}

// ICU answers an unrecognised name with its unknown zone, not with null, so both must be checked.
bool known(const icu::TimeZone& z) { return z != icu::TimeZone::getUnknown(); }

struct DefaultZone {
  std::mutex mutex;
  std::optional<std::string> name;
};
}  // namespace

std::optional<TimeZone> TimeZone::named(const std::string& name) {
  if (name.empty()) return std::nullopt;
  auto z = icuZone(name);
  if (!z || !known(*z)) return std::nullopt;
  icu::UnicodeString id;
  z->getID(id);
  return TimeZone(fromIcu(id));
}

TimeZone TimeZone::utc() { return TimeZone("UTC"); }

TimeZone TimeZone::systemTimeZone() {
  // TZ first, as the C library reads it; then what ICU finds in /etc/localtime.
  if (const char* tz = std::getenv("TZ"); tz && *tz) {
    // A leading colon, which POSIX allows in TZ, is skipped. A value that is no known zone falls
    // through to the host's setting.
    if (auto z = named(*tz == ':' ? tz + 1 : tz)) return *z;
  }
  std::unique_ptr<icu::TimeZone> host(icu::TimeZone::detectHostTimeZone());
  if (host && known(*host)) {
    icu::UnicodeString id;
    host->getID(id);
    if (auto z = named(fromIcu(id))) return *z;
  }
  return utc();
}

TimeZone TimeZone::defaultTimeZone() {
  auto d = sharedInstance<DefaultZone>();
  {
    // The inner block releases the lock before the system zone is looked up.
    std::lock_guard lock(d->mutex);
    if (d->name) return TimeZone(*d->name);
  }
  return systemTimeZone();
}

bool TimeZone::setDefaultTimeZone(const std::string& name) {
  auto z = named(name);
  if (!z) return false;
  setDefaultTimeZone(*z);
  return true;
}

void TimeZone::setDefaultTimeZone(const TimeZone& zone) {
  auto d = sharedInstance<DefaultZone>();
  std::lock_guard lock(d->mutex);
  d->name = zone.name();
}

void TimeZone::resetDefaultTimeZone() {
  auto d = sharedInstance<DefaultZone>();
  std::lock_guard lock(d->mutex);
  d->name.reset();
}

int TimeZone::secondsFromGMT(Date at) const {
  auto z = icuZone(name_);
  int32_t raw = 0, dst = 0;
  UErrorCode status = U_ZERO_ERROR;
  // ICU takes and returns milliseconds, and false says the time is UTC, not local: Shanghai gives
  // 28800000 + 0, so 28800.
  z->getOffset(at.seconds * 1000.0, false, raw, dst, status);
  if (U_FAILURE(status)) return 0;
  return (raw + dst) / 1000;
}

std::string TimeZone::description() const {
  const int offset = secondsFromGMT();
  // The sign is printed apart from the size, so the division works on a positive number: -12600
  // gives "GMT-3:30".
  const int abs = offset < 0 ? -offset : offset;
  char gmt[32];
  if (offset == 0) std::snprintf(gmt, sizeof gmt, "GMT");
  else if (abs % 3600 == 0) std::snprintf(gmt, sizeof gmt, "GMT%c%d", offset < 0 ? '-' : '+', abs / 3600);
  else std::snprintf(gmt, sizeof gmt, "GMT%c%d:%02d", offset < 0 ? '-' : '+', abs / 3600, abs % 3600 / 60);
  return name_ + " (" + gmt + ") offset " + std::to_string(offset);
}

}  // namespace platform
