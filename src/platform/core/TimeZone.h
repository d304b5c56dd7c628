#pragma once

#include <optional>
#include <string>

#include "platform/core/Date.h"

namespace platform {

// A time zone by its tz database name ("Asia/Shanghai", "UTC"). Offsets come from the ICU
// time-zone data, so they hold for any date, summer time included.
//
// The system zone is the host's: the TZ variable, else /etc/localtime, else UTC. The default
// zone, which calendars and formatters take unless told otherwise, is the system zone until
// set; resetAll() sets it back.
class TimeZone {
 public:
  // None when the name is not a known zone.
  static std::optional<TimeZone> named(const std::string& name);
  static TimeZone utc();
  static TimeZone systemTimeZone();
  static TimeZone defaultTimeZone();
  // False, and nothing changes, for an unknown name.
  static bool setDefaultTimeZone(const std::string& name);
  static void setDefaultTimeZone(const TimeZone& zone);
  static void resetDefaultTimeZone();

  const std::string& name() const { return name_; }
  // Seconds east of UTC at that moment (28800 for Asia/Shanghai).
  int secondsFromGMT(Date at) const;
  int secondsFromGMT() const { return secondsFromGMT(Date::now()); }
  // "Asia/Shanghai (GMT+8) offset 28800", as the platform describes a zone.
  std::string description() const;

  bool operator==(const TimeZone& other) const { return name_ == other.name_; }

 private:
  explicit TimeZone(std::string name) : name_(std::move(name)) {}
  std::string name_;
};

}  // namespace platform
