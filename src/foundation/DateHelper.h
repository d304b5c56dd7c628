#pragma once

#include <string>

#include "platform/core/Calendar.h"
#include "platform/core/Date.h"

namespace vorn {

// Date texts and calendar questions for the whole app. Each method that the platform's date
// would answer about itself takes that date first. Calendar questions use the device's
// calendar (Gregorian, the device's time zone and locale), formatters the device's locale and
// time zone, unless a method says otherwise; "now" is the platform clock. The wording comes
// from the strings table "LocalStrings" (keys "NSDateCategory.text1" to "text14").
// Main thread only.
class DateHelper {
 public:
  // --- Texts for the user
  // A short time by the date's whole hours h from today's midnight: 0..24 today's time, -24..-1
  // yesterday's pattern, otherwise "yyyy-MM-dd" (12-hour devices get the part-of-day patterns).
  static std::string formattedTime(platform::Date date);
  // A relative text by the date's age: just now, minutes, hours (under six), today at,
  // yesterday at, or "yyyy-MM-dd HH:mm". A date more than a minute ahead of the clock is not
  // "just now": it shows its day and time.
  static std::string formattedDateDescription(platform::Date date);
  // formattedTime of dateWithTimeIntervalInMilliSecondSince1970.
  static std::string formattedTimeFromTimeInterval(long long interval);
  // "ah:mm" today, yesterday's text, "EEEE ah:mm" within a week, else "yyyy-MM-dd ah:mm".
  static std::string minuteDescription(platform::Date date);
  // By the age: just now, minutes, hours, days, the date in text5's pattern (within a year),
  // years.
  static std::string timeIntervalDescription(platform::Date date);

  // --- Texts for the server
  // "yyyy/MM/dd'T'HH:mm:ss" (the calendar year, also in the last days of December).
  static std::string timeStrForOrderTime(platform::Date date);
  // "yyyy-MM-dd'T'HH:mm:ssZZZ" with the locale "en_US_POSIX".
  static std::string timeStrForMessage(platform::Date date);
  static double timeIntervalSince1970InMilliSecond(platform::Date date);
  // More than 140,000,000,000 is taken as milliseconds, anything else as seconds.
  static platform::Date dateWithTimeIntervalInMilliSecondSince1970(double interval);

  // --- Calendar questions
  static bool isEqualToDateIgnoringTime(platform::Date date, platform::Date aDate);
  static bool isToday(platform::Date date);
  static bool isTomorrow(platform::Date date);
  static bool isYesterday(platform::Date date);
  // Same week-of-year number and less than a week apart.
  static bool isSameWeekAsDate(platform::Date date, platform::Date aDate);
  static bool isThisWeek(platform::Date date);
  static bool isNextWeek(platform::Date date);
  static bool isLastWeek(platform::Date date);
  static bool isSameMonthAsDate(platform::Date date, platform::Date aDate);
  static bool isThisMonth(platform::Date date);
  static bool isSameYearAsDate(platform::Date date, platform::Date aDate);
  static bool isThisYear(platform::Date date);
  static bool isNextYear(platform::Date date);
  static bool isLastYear(platform::Date date);
  static bool isEarlierThanDate(platform::Date date, platform::Date aDate);
  static bool isLaterThanDate(platform::Date date, platform::Date aDate);
  static bool isInFuture(platform::Date date);
  static bool isInPast(platform::Date date);
  static bool isTypicallyWeekend(platform::Date date);
  static bool isTypicallyWorkday(platform::Date date);

  // --- Arithmetic (plain seconds: a day is 86,400)
  static platform::Date dateWithDaysFromNow(long long days);
  static platform::Date dateWithDaysBeforeNow(long long days);
  static platform::Date dateTomorrow();
  static platform::Date dateYesterday();
  static platform::Date dateWithHoursFromNow(long long hours);
  static platform::Date dateWithHoursBeforeNow(long long hours);
  static platform::Date dateWithMinutesFromNow(long long minutes);
  static platform::Date dateWithMinutesBeforeNow(long long minutes);
  static platform::Date dateByAddingDays(platform::Date date, long long days);
  static platform::Date dateBySubtractingDays(platform::Date date, long long days);
  static platform::Date dateByAddingHours(platform::Date date, long long hours);
  static platform::Date dateBySubtractingHours(platform::Date date, long long hours);
  static platform::Date dateByAddingMinutes(platform::Date date, long long minutes);
  static platform::Date dateBySubtractingMinutes(platform::Date date, long long minutes);
  static platform::Date dateAtStartOfDay(platform::Date date);
  // The calendar difference from aDate to date.
  static platform::DateComponents componentsWithOffsetFromDate(platform::Date date, platform::Date aDate);

  // --- Differences (truncated towards zero) and parts
  static long long minutesAfterDate(platform::Date date, platform::Date aDate);
  static long long hoursAfterDate(platform::Date date, platform::Date aDate);
  static long long daysAfterDate(platform::Date date, platform::Date aDate);
  static long long minutesBeforeDate(platform::Date date, platform::Date aDate);
  static long long hoursBeforeDate(platform::Date date, platform::Date aDate);
  static long long daysBeforeDate(platform::Date date, platform::Date aDate);
  // Whole calendar days from date to anotherDate.
  static long long distanceInDaysToDate(platform::Date date, platform::Date anotherDate);
  // The hour of now + 30 minutes (the date is not looked at).
  static int nearestHour(platform::Date date);
  static int hour(platform::Date date);
  static int minute(platform::Date date);
  static int seconds(platform::Date date);
  static int day(platform::Date date);
  static int month(platform::Date date);
  static int week(platform::Date date);      // week of year
  static int weekday(platform::Date date);   // 1 Sunday ... 7 Saturday
  static int nthWeekday(platform::Date date);
  static int year(platform::Date date);
};

}  // namespace vorn
