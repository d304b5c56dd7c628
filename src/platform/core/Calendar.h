#pragma once

#include <string>

#include "platform/core/Date.h"
#include "platform/core/TimeZone.h"

namespace platform {

// The calendar parts of a date. Months, days and weekdays count from 1; weekday 1 is Sunday
// and 7 Saturday (the Gregorian numbering); weekdayOrdinal is the weekday's ordinal within
// the month (the 2nd Tuesday has 2); weekOfYear follows the locale's week rules.
struct DateComponents {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int weekday = 0;
  int weekOfYear = 0;
  int weekdayOrdinal = 0;
  int yearForWeekOfYear = 0;

  bool operator==(const DateComponents&) const = default;
};

// The Gregorian calendar in a time zone, with the week rules of a locale (first weekday and
// the days the first week needs). By default: the default time zone and the current locale.
class Calendar {
 public:
  Calendar();
  explicit Calendar(TimeZone zone, std::string locale = "");

  static Calendar current() { return Calendar(); }

  const TimeZone& timeZone() const { return zone_; }
  const std::string& locale() const { return locale_; }

  // Every part of the date in this calendar's zone.
  DateComponents components(Date date) const;
  // The date of year, month, day, hour, minute and second (weekday and week parts are not
  // read). Parts out of range carry over as the platform's calendar does (month 13 is January
  // of the next year, day 0 the last day of the month before).
  Date dateFromComponents(const DateComponents& c) const;
  // The difference from one date to the other in years, months, days, hours, minutes and
  // seconds, each the largest whole number of its unit after the larger units (the other
  // fields stay 0). Negative when `to` is earlier.
  DateComponents componentsFromDateToDate(Date from, Date to) const;
  // The date's day at 00:00:00.
  Date startOfDay(Date date) const;

  int firstWeekday() const;            // 1 = Sunday
  int minimumDaysInFirstWeek() const;

 private:
  TimeZone zone_;
  std::string locale_;
};

}  // namespace platform
