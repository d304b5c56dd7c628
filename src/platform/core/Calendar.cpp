/*
 * Converts between points in time and calendar parts by way of ICU's Gregorian calendar. Each
 * operation builds a fresh ICU calendar from the stored zone and locale, sets it and reads the
 * result, so no ICU state carries over from one call to the next. ICU counts in milliseconds, and
 * dates here in seconds, so times are converted on the way in and out.
 */
#include "platform/core/Calendar.h"

#include <cmath>
#include <memory>

#include <unicode/gregocal.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include "platform/core/Locale.h"

namespace platform {

namespace {
std::unique_ptr<icu::Calendar> makeCalendar(const TimeZone& zone, const std::string& locale) {
  UErrorCode status = U_ZERO_ERROR;
  auto* tz = icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone.name()));
  // The ICU calendar adopts `tz` and deletes it, so nothing here may.
  auto cal = std::make_unique<icu::GregorianCalendar>(tz, icu::Locale(locale.c_str()), status);
  if (U_FAILURE(status)) cal = std::make_unique<icu::GregorianCalendar>(status);
  // Dates before 1582 stay Gregorian too, as the platform's calendar keeps them.
  cal->setGregorianChange(-1e300, status);
  return cal;
}

int get(icu::Calendar& cal, UCalendarDateFields field) {
  UErrorCode status = U_ZERO_ERROR;
  const int v = cal.get(field, status);
  return U_FAILURE(status) ? 0 : v;
}

// Rounds to the nearest millisecond, which hides small errors of the double: 1.2346 s becomes
// 1234.6, then 1235. Using floor keeps the rule the same before 1970.
double toMillis(Date d) { return std::floor(d.seconds * 1000.0 + 0.5); }
}  // namespace

Calendar::Calendar() : Calendar(TimeZone::defaultTimeZone()) {}

Calendar::Calendar(TimeZone zone, std::string locale)
    : zone_(std::move(zone)), locale_(locale.empty() ? Locale::currentIdentifier() : std::move(locale)) {}

DateComponents Calendar::components(Date date) const {
  auto cal = makeCalendar(zone_, locale_);
  UErrorCode status = U_ZERO_ERROR;
  cal->setTime(toMillis(date), status);
  DateComponents c;
  if (U_FAILURE(status)) return c;
  c.year = get(*cal, UCAL_EXTENDED_YEAR);
  // ICU numbers months from 0, so January's 0 becomes 1; dateFromComponents() takes the 1 off
  // again.
  c.month = get(*cal, UCAL_MONTH) + 1;
  c.day = get(*cal, UCAL_DATE);
  c.hour = get(*cal, UCAL_HOUR_OF_DAY);
  c.minute = get(*cal, UCAL_MINUTE);
  c.second = get(*cal, UCAL_SECOND);
  c.weekday = get(*cal, UCAL_DAY_OF_WEEK);
  c.weekOfYear = get(*cal, UCAL_WEEK_OF_YEAR);
  c.weekdayOrdinal = get(*cal, UCAL_DAY_OF_WEEK_IN_MONTH);
  c.yearForWeekOfYear = get(*cal, UCAL_YEAR_WOY);
  return c;
}

Date Calendar::dateFromComponents(const DateComponents& c) const {
  auto cal = makeCalendar(zone_, locale_);
  // A new ICU calendar starts at the present moment; without this its milliseconds would end up in
  // the result.
  cal->clear();
  cal->setLenient(true);
  cal->set(UCAL_EXTENDED_YEAR, c.year);
  cal->set(UCAL_MONTH, c.month - 1);
  cal->set(UCAL_DATE, c.day);
  cal->set(UCAL_HOUR_OF_DAY, c.hour);
  cal->set(UCAL_MINUTE, c.minute);
  cal->set(UCAL_SECOND, c.second);
  UErrorCode status = U_ZERO_ERROR;
  const UDate ms = cal->getTime(status);
  return Date{U_FAILURE(status) ? 0 : ms / 1000.0};
}

DateComponents Calendar::componentsFromDateToDate(Date from, Date to) const {
  auto cal = makeCalendar(zone_, locale_);
  UErrorCode status = U_ZERO_ERROR;
  cal->setTime(toMillis(from), status);
  const UDate target = toMillis(to);
  DateComponents c;
  // Each fieldDifference() also moves the calendar forward by what it counted, so the units must
  // go from large to small. From 10 January 08:00 to 12 March 09:30 it gives 2 months, 2 days, 1
  // hour and 30 minutes.
  c.year = cal->fieldDifference(target, UCAL_YEAR, status);
  c.month = cal->fieldDifference(target, UCAL_MONTH, status);
  c.day = cal->fieldDifference(target, UCAL_DATE, status);
  c.hour = cal->fieldDifference(target, UCAL_HOUR_OF_DAY, status);
  c.minute = cal->fieldDifference(target, UCAL_MINUTE, status);
  c.second = cal->fieldDifference(target, UCAL_SECOND, status);
  if (U_FAILURE(status)) return DateComponents{};
  return c;
}

Date Calendar::startOfDay(Date date) const {
  // Fractions of a second go as well, since the components hold none.
  DateComponents c = components(date);
  c.hour = c.minute = c.second = 0;
  return dateFromComponents(c);
}

int Calendar::firstWeekday() const {
  UErrorCode status = U_ZERO_ERROR;
  return makeCalendar(zone_, locale_)->getFirstDayOfWeek(status);
}

int Calendar::minimumDaysInFirstWeek() const { return makeCalendar(zone_, locale_)->getMinimalDaysInFirstWeek(); }

}  // namespace platform
