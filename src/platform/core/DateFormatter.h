#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Date.h"
#include "platform/core/TimeZone.h"

namespace platform {

// Dates to text and back by a pattern, as the platform's date formatter does (the patterns are
// ICU's: yyyy calendar year, YYYY week-based year, MM/M month, dd/d day, HH/H and hh/h hours,
// mm/m, ss/s, SSS milliseconds, a AM/PM, EEEE/EEE weekday names, Z/ZZZ "+0800",
// ZZZZZ "+08:00", quoted literal text such as 'T', and non-letter text such as 年月日 as is).
// Names (weekdays, AM/PM) come from the locale: "zh_CN" gives 星期四, 周四, 上午, 下午.
//
// A new formatter takes the current locale and the default time zone; with no pattern it
// formats to "" and parses nothing. Parsing is strict: the whole text must match the pattern
// (no trailing text, no out-of-range fields), otherwise the result is none.
// Each instance belongs to one thread at a time.
class DateFormatter {
 public:
  DateFormatter();
  explicit DateFormatter(std::string pattern);
  DateFormatter(const DateFormatter& other);
  DateFormatter& operator=(const DateFormatter& other);
  DateFormatter(DateFormatter&&) noexcept;
  DateFormatter& operator=(DateFormatter&&) noexcept;
  ~DateFormatter();

  const std::string& dateFormat() const { return pattern_; }
  void setDateFormat(std::string pattern);
  const std::string& locale() const { return locale_; }
  void setLocale(std::string identifier);
  const TimeZone& timeZone() const { return zone_; }
  void setTimeZone(TimeZone zone);

  // A formatter of the pattern with the locale (the current one when "") and the default time
  // zone, kept for this thread and made again only when the locale or the zone has changed:
  // building an ICU formatter costs far more than using one.
  static const DateFormatter& cached(const std::string& pattern, const std::string& locale = "");

  std::string stringFromDate(Date date) const;
  std::optional<Date> dateFromString(std::string_view text) const;

  // The pattern the locale uses for a template of pattern letters, as the platform gives it
  // (for "j", the hour: "H时" in zh_CN, "h a" in en_US). The device's 12/24-hour setting
  // (Locale::setUses24HourClock) overrides the locale's own choice.
  static std::string dateFormatFromTemplate(const std::string& tmpl, const std::string& locale);

 private:
  struct Impl;
  Impl& impl() const;

  std::string pattern_;
  std::string locale_;
  TimeZone zone_;
  mutable std::unique_ptr<Impl> impl_;
};

}  // namespace platform
