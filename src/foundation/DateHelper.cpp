/*
 * Turns dates into texts for the user and the server, answers calendar questions and does date
 * arithmetic. The user texts measure a date against the clock, choose a pattern or a strings-table
 * entry from the result, and produce the text through format() and fill(). Calendar questions
 * split dates into fields with parts() and compare those, while arithmetic and differences work on
 * plain seconds. Nothing is stored between calls, and the clock is read afresh whenever "now" is
 * needed, so two calls around midnight can give different answers.
 */
#include "foundation/DateHelper.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <variant>

#include "platform/core/Bundle.h"
#include "platform/core/DateFormatter.h"
#include "platform/core/Locale.h"
#include "platform/core/Numbers.h"
#include "platform/core/Value.h"

namespace vorn {

namespace {

using platform::Date;

constexpr double kMinute = 60;
constexpr double kHour = 3600;
constexpr double kDay = 86400;
constexpr double kWeek = 604800;
constexpr double kMonth = 2592000;    // 30 days
constexpr double kYear = 31536000;    // 365 days
constexpr double kMillisecondsThreshold = 140000000000.0;

constexpr const char* kTable = "LocalStrings";

// The number goes straight into the key, so text(9) looks up "NSDateCategory.text9"; renumbering
// the table changes what the methods below show.
std::string text(int n, const char* table = kTable) {
  return platform::Bundle::main()->localizedString("NSDateCategory.text" + std::to_string(n), "", table);
}

// The pattern selects the cached formatter, so the patterns that come from the strings table take
// this way as well as the fixed ones.
std::string format(Date date, const std::string& pattern) {
  return platform::DateFormatter::cached(pattern).stringFromDate(date);
}

// Fills the first conversion of a strings-table text with one value, as the platform's
// formatted strings do: %d, %i, %ld, %lld, %u show a number's whole part (towards zero), %f and
// %.Nf a number with that precision, %@ and %s a text (or a number's description); "%%" is a
// percent sign. Later conversions are left as written.
using Arg = std::variant<double, std::string>;

// Copies the pattern character by character and replaces the first conversion it knows: "%d min"
// with 5.9 gives "5 min", and "%.1f" with 2.5 gives "2.5".
std::string fill(const std::string& pattern, const Arg& arg) {
  std::string out;
  bool filled = false;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    // A percent sign at the very end starts no conversion and is copied like any other character.
    if (c != '%' || i + 1 >= pattern.size()) {
      out.push_back(c);
      continue;
    }
    if (pattern[i + 1] == '%') {
      out.push_back('%');
      ++i;
      continue;
    }
    // A conversion: optional precision, length modifiers, then the conversion letter.
    std::size_t j = i + 1;
    std::optional<int> precision;
    if (j < pattern.size() && pattern[j] == '.') {
      int p = 0;
      ++j;
      while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9') p = p * 10 + (pattern[j++] - '0');
      // The cap keeps the digits after the point well within the buffer used for %f below.
      precision = std::min(p, 20);
    }
    while (j < pattern.size() && (pattern[j] == 'l' || pattern[j] == 'q' || pattern[j] == 'z')) ++j;
    // Reached when the pattern ends inside a conversion or the value is already used: "%d of %d"
    // with 3 gives "3 of %d". At the end of the pattern, append() stops at the last character
    // although the count reaches one further.
    if (j >= pattern.size() || filled) {
      out.append(pattern, i, j + 1 - i);
      i = j;
      continue;
    }
    const char conversion = pattern[j];
    const double* number = std::get_if<double>(&arg);
    const std::string asText = number ? platform::numberDescription(*number) : std::get<std::string>(arg);
    switch (conversion) {
      // A text given to a number conversion is written whole instead of being dropped.
      case 'd':
      case 'i':
      case 'u':
        out += number ? std::to_string(platform::clampedWholeNumber(*number)) : asText;
        break;
      // All three letters print in fixed notation, with six decimals when the pattern gives no
      // precision.
      case 'f':
      case 'g':
      case 'e': {
        if (!number) {
          out += asText;
          break;
        }
        char buffer[64];
        // snprintf stops at the buffer's size, so a number of enormous length is cut short instead
        // of running past the end.
        std::snprintf(buffer, sizeof buffer, "%.*f", precision.value_or(6), *number);
        out += buffer;
        break;
      }
      case '@':
      case 's':
        out += asText;
        break;
      // An unknown letter is copied as written, and this continue belongs to the for loop, so
      // `filled` stays false and a later conversion can still take the value: "100% of %d" with 3
      // gives "100% of 3".
      default:
        out.append(pattern, i, j + 1 - i);
        i = j;
        continue;
    }
    filled = true;
    // Leaves i on the conversion letter; the loop's own increment then steps past it.
    i = j;
  }
  return out;
}

// The day's midnight, read back from its "yyyy-MM-dd" text.
std::optional<Date> midnightOf(Date date) {
  // Writing the day without its time and reading it back yields the start of that day on the
  // formatter's clock. The result is empty when the text cannot be read back, so callers need a
  // fallback.
  const platform::DateFormatter dayFormatter("yyyy-MM-dd");
  return dayFormatter.dateFromString(dayFormatter.stringFromDate(date));
}

platform::DateComponents parts(Date date) { return platform::Calendar().components(date); }

// The template "j" stands for the locale's preferred hour style; its pattern contains the AM/PM
// field 'a' only where a 12-hour clock is in use.
bool usesTwelveHourClock() {
  return platform::DateFormatter::dateFormatFromTemplate("j", platform::Locale::currentIdentifier()).find('a') !=
         std::string::npos;
}

// Drops the fraction towards zero, so 1.9 becomes 1 and -1.9 becomes -1. All whole-number ages and
// differences below go through here.
long long truncated(double value) { return platform::clampedWholeNumber(value); }

}  // namespace

// --- Texts for the user

std::string DateHelper::formattedTime(Date date) {
  const auto todayMidnight = midnightOf(Date::now());
  // Without today's midnight there is nothing to count hours from, so the plain date is shown.
  if (!todayMidnight) return format(date, "yyyy-MM-dd");
  // For 15:20 today h is 15: a 12-hour device takes the pattern in text 11, a 24-hour one "HH:mm",
  // which gives "15:20".
  const long long h = hoursAfterDate(date, *todayMidnight);
  std::string pattern;
  if (usesTwelveHourClock()) {
    // These table entries are date patterns handed to format(), not texts with a placeholder for
    // fill(); a translation has to remain a valid pattern.
    if (h >= 0 && h <= 6) pattern = text(9);
    else if (h >= 7 && h <= 11) pattern = text(10);
    else if (h >= 12 && h <= 17) pattern = text(11);
    else if (h >= 18 && h <= 24) pattern = text(12);
    else if (h >= -24 && h <= -1) pattern = text(13);
    else pattern = "yyyy-MM-dd";
  } else {
    if (h >= 0 && h <= 24) pattern = "HH:mm";
    else if (h >= -24 && h <= -1) pattern = text(8);
    else pattern = "yyyy-MM-dd";
  }
  return format(date, pattern);
}

// The checks run from the youngest age to the oldest, and the short ages win over the calendar
// day: a date of 23:50 yesterday seen at 00:10 is shown as 20 minutes old, not as yesterday.
std::string DateHelper::formattedDateDescription(Date date) {
  const Date now = Date::now();
  const long long age = truncated(now.timeIntervalSinceDate(date));
  // Clock skew may put a fresh message a few seconds ahead ("just now"); a date further ahead
  // falls through to its day and time.
  if (age >= -59) {
    // The age is already in whole seconds, so the limits 59, 3599 and 21599 leave no gap: 59.9
    // seconds counts as 59, and 60 is the first to show minutes.
    if (age <= 59) return text(1);
    if (age <= 3599) return fill(text(2), static_cast<double>(age / 60));
    // Integer division gives the completed hours: an age of 7500 seconds shows 2.
    if (age <= 21599) return fill(text(3), static_cast<double>(age / 3600));
  }
  const platform::DateFormatter dayFormatter("yyyy-MM-dd");
  const std::string theDay = dayFormatter.stringFromDate(date);
  const std::string today = dayFormatter.stringFromDate(now);
  // Here the date is at least six hours old or at least a minute ahead, so the day decides and the
  // clock time is filled into the table's text.
  if (theDay == today) return fill(text(14), format(date, "HH:mm"));
  const auto dayStart = dayFormatter.dateFromString(theDay);
  const auto todayStart = dayFormatter.dateFromString(today);
  // Compares the two midnights, not the moments: 01:00 yesterday seen at 20:00 today is 43 hours
  // old, yet its midnight lies just 86,400 seconds back. Tomorrow gives -86,400 and falls through
  // to the full date.
  if (dayStart && todayStart && todayStart->timeIntervalSinceDate(*dayStart) == kDay)
    return fill(text(7), format(date, "HH:mm"));
  return format(date, "yyyy-MM-dd HH:mm");
}

std::string DateHelper::formattedTimeFromTimeInterval(long long interval) {
  return formattedTime(dateWithTimeIntervalInMilliSecondSince1970(static_cast<double>(interval)));
}

std::string DateHelper::minuteDescription(Date date) {
  const platform::DateFormatter dayFormatter("yyyy-MM-dd");
  const std::string theDay = dayFormatter.stringFromDate(date);
  const std::string today = dayFormatter.stringFromDate(Date::now());
  if (theDay == today) return format(date, "ah:mm");
  const auto dayStart = dayFormatter.dateFromString(theDay);
  const auto todayStart = dayFormatter.dateFromString(today);
  // If either day cannot be read back, the gap is set to a full week so that both tests below fail
  // and the full date is shown.
  const double between = (dayStart && todayStart) ? todayStart->timeIntervalSinceDate(*dayStart) : kWeek;
  if (between == kDay) return fill(text(7), format(date, "ah:mm"));
  // A gap of three days is 259,200 seconds and shows the weekday; exactly seven days is no longer
  // below kWeek and shows the date, since the weekday name would be the same as today's.
  if (between < kWeek) return format(date, "EEEE ah:mm");
  return format(date, "yyyy-MM-dd ah:mm");
}

// Unlike formattedDateDescription, this goes by elapsed time alone and passes the fraction on to
// fill(): an age of 5400 seconds gives 1.5 hours, which a %d in the table shows as 1 and a %.1f as
// 1.5.
std::string DateHelper::timeIntervalDescription(Date date) {
  const double age = Date::now().timeIntervalSinceDate(date);
  constexpr const char* kDefaultTable = "";
  // A date ahead of the clock has a negative age and takes this text too.
  if (age < kMinute) return text(1, kDefaultTable);
  if (age < kHour) return fill(text(2, kDefaultTable), age / kMinute);
  if (age < kDay) return fill(text(3, kDefaultTable), age / kHour);
  if (age < kMonth) return fill(text(4, kDefaultTable), age / kDay);
  // Between 30 and 365 days the table's text is itself the date pattern, so it goes to format()
  // and not to fill().
  if (age < kYear) return format(date, text(5, kDefaultTable));
  return fill(text(6), age / kYear);
}

// --- Texts for the server

std::string DateHelper::timeStrForOrderTime(Date date) { return format(date, "yyyy/MM/dd'T'HH:mm:ss"); }

// The POSIX locale keeps digits and the 24-hour form fixed whatever the device's settings, which
// text read by a machine needs. It is set on a formatter made for this call, not on one from the
// cache behind format().
std::string DateHelper::timeStrForMessage(Date date) {
  platform::DateFormatter formatter("yyyy-MM-dd'T'HH:mm:ssZZZ");
  formatter.setLocale("en_US_POSIX");
  return formatter.stringFromDate(date);
}

double DateHelper::timeIntervalSince1970InMilliSecond(Date date) { return date.timeIntervalSince1970() * 1000; }

Date DateHelper::dateWithTimeIntervalInMilliSecondSince1970(double interval) {
  // Read as milliseconds the limit falls in June 1974, read as seconds it lies thousands of years
  // ahead, so present-day values of either unit land on the right side: 1,500,000,000,000 is
  // divided and 1,500,000,000 is kept, both giving the same moment. Milliseconds at or below the
  // limit are taken as seconds.
  if (interval > kMillisecondsThreshold) interval /= 1000;
  return Date::fromTimeIntervalSince1970(interval);
}

// --- Calendar questions

bool DateHelper::isEqualToDateIgnoringTime(Date date, Date aDate) {
  // Compares calendar fields, not elapsed time: 23:59 and 00:01 are two minutes apart but on
  // different days.
  const auto a = parts(date);
  const auto b = parts(aDate);
  return a.year == b.year && a.month == b.month && a.day == b.day;
}

bool DateHelper::isToday(Date date) { return isEqualToDateIgnoringTime(date, Date::now()); }
// Tomorrow is now plus 86,400 seconds, reduced to its calendar day by the comparison.
bool DateHelper::isTomorrow(Date date) { return isEqualToDateIgnoringTime(date, dateTomorrow()); }
bool DateHelper::isYesterday(Date date) { return isEqualToDateIgnoringTime(date, dateYesterday()); }

bool DateHelper::isSameWeekAsDate(Date date, Date aDate) {
  if (parts(date).weekOfYear != parts(aDate).weekOfYear) return false;
  // The week number alone would also match the same week of another year; the distance check rules
  // that out.
  return std::fabs(date.timeIntervalSinceDate(aDate)) < kWeek;
}

bool DateHelper::isThisWeek(Date date) { return isSameWeekAsDate(date, Date::now()); }
// Moves the clock's time by seven days and asks for the same week as that moment; isLastWeek does
// the reverse.
bool DateHelper::isNextWeek(Date date) { return isSameWeekAsDate(date, Date::now().addingTimeInterval(kWeek)); }
bool DateHelper::isLastWeek(Date date) { return isSameWeekAsDate(date, Date::now().addingTimeInterval(-kWeek)); }

bool DateHelper::isSameMonthAsDate(Date date, Date aDate) {
  const auto a = parts(date);
  const auto b = parts(aDate);
  // The year is needed as well, or March of two different years would match.
  return a.month == b.month && a.year == b.year;
}

bool DateHelper::isThisMonth(Date date) { return isSameMonthAsDate(date, Date::now()); }
bool DateHelper::isSameYearAsDate(Date date, Date aDate) { return parts(date).year == parts(aDate).year; }
bool DateHelper::isThisYear(Date date) { return isSameYearAsDate(date, Date::now()); }
bool DateHelper::isNextYear(Date date) { return parts(date).year == parts(Date::now()).year + 1; }
bool DateHelper::isLastYear(Date date) { return parts(Date::now()).year == parts(date).year + 1; }
// Strict, like isLaterThanDate: two equal dates are neither earlier nor later than each other.
bool DateHelper::isEarlierThanDate(Date date, Date aDate) { return date < aDate; }
bool DateHelper::isLaterThanDate(Date date, Date aDate) { return date > aDate; }
bool DateHelper::isInFuture(Date date) { return isLaterThanDate(date, Date::now()); }
bool DateHelper::isInPast(Date date) { return isEarlierThanDate(date, Date::now()); }

bool DateHelper::isTypicallyWeekend(Date date) {
  const int w = parts(date).weekday;
  // Saturday and Sunday are fixed here; regions with another weekend are not told apart.
  return w == 1 || w == 7;
}

bool DateHelper::isTypicallyWorkday(Date date) { return !isTypicallyWeekend(date); }

// --- Arithmetic

Date DateHelper::dateWithDaysFromNow(long long days) { return dateByAddingDays(Date::now(), days); }
Date DateHelper::dateWithDaysBeforeNow(long long days) { return dateBySubtractingDays(Date::now(), days); }
Date DateHelper::dateTomorrow() { return dateWithDaysFromNow(1); }
Date DateHelper::dateYesterday() { return dateWithDaysBeforeNow(1); }
Date DateHelper::dateWithHoursFromNow(long long hours) { return dateByAddingHours(Date::now(), hours); }
Date DateHelper::dateWithHoursBeforeNow(long long hours) { return dateBySubtractingHours(Date::now(), hours); }
Date DateHelper::dateWithMinutesFromNow(long long minutes) { return dateByAddingMinutes(Date::now(), minutes); }
Date DateHelper::dateWithMinutesBeforeNow(long long minutes) { return dateBySubtractingMinutes(Date::now(), minutes); }
// Negative counts go back in time, which is how the subtracting form works. Because a day is a
// fixed number of seconds, the clock time can shift by an hour across a summer-time change.
Date DateHelper::dateByAddingDays(Date date, long long days) { return date.addingTimeInterval(kDay * static_cast<double>(days)); }
// Negates the count, so the lowest long long, which has no positive counterpart, must not be
// passed; the same holds for hours and minutes.
Date DateHelper::dateBySubtractingDays(Date date, long long days) { return dateByAddingDays(date, -days); }
Date DateHelper::dateByAddingHours(Date date, long long hours) { return date.addingTimeInterval(kHour * static_cast<double>(hours)); }
Date DateHelper::dateBySubtractingHours(Date date, long long hours) { return dateByAddingHours(date, -hours); }
Date DateHelper::dateByAddingMinutes(Date date, long long minutes) {
  return date.addingTimeInterval(kMinute * static_cast<double>(minutes));
}
Date DateHelper::dateBySubtractingMinutes(Date date, long long minutes) { return dateByAddingMinutes(date, -minutes); }

Date DateHelper::dateAtStartOfDay(Date date) {
  const platform::Calendar calendar;
  // One calendar takes the date apart and puts it together again, so both steps use the same time
  // zone: 15:42:10 becomes 00:00:00 of the same day.
  auto c = calendar.components(date);
  c.hour = 0;
  c.minute = 0;
  c.second = 0;
  return calendar.dateFromComponents(c);
}

platform::DateComponents DateHelper::componentsWithOffsetFromDate(Date date, Date aDate) {
  // The starting date goes first here, the reverse of this method's own parameter order.
  return platform::Calendar().componentsFromDateToDate(aDate, date);
}

// --- Differences and parts

long long DateHelper::minutesAfterDate(Date date, Date aDate) { return truncated(date.timeIntervalSinceDate(aDate) / kMinute); }
// 90 minutes after gives 1, 90 minutes before gives -1. formattedTime picks its pattern from this
// value, so a change in rounding here moves its limits.
long long DateHelper::hoursAfterDate(Date date, Date aDate) { return truncated(date.timeIntervalSinceDate(aDate) / kHour); }
// Counts full spans of 24 hours, not changes of date: from 23:00 to 01:00 the next day is 0.
long long DateHelper::daysAfterDate(Date date, Date aDate) { return truncated(date.timeIntervalSinceDate(aDate) / kDay); }
long long DateHelper::minutesBeforeDate(Date date, Date aDate) { return truncated(aDate.timeIntervalSinceDate(date) / kMinute); }
long long DateHelper::hoursBeforeDate(Date date, Date aDate) { return truncated(aDate.timeIntervalSinceDate(date) / kHour); }
long long DateHelper::daysBeforeDate(Date date, Date aDate) { return truncated(aDate.timeIntervalSinceDate(date) / kDay); }

long long DateHelper::distanceInDaysToDate(Date date, Date anotherDate) {
  // Calendar days keep the wall-clock time, so count on the local clock (a summer-time day of
  // 23 hours is still one day).
  const platform::Calendar calendar;
  // Each date gets its own offset from GMT. From noon to noon over a 23-hour day only 82,800
  // seconds pass, but the offset grows by 3600, which makes 86,400 and so one day. Late evening to
  // early next morning still counts 0.
  const double from = date.seconds + calendar.timeZone().secondsFromGMT(date);
  const double to = anotherDate.seconds + calendar.timeZone().secondsFromGMT(anotherDate);
  return truncated((to - from) / kDay);
}

// Half an hour ahead rounds to the nearer hour: 14:20 gives 14, 14:40 gives 15, and 23:40 wraps to
// 0.
int DateHelper::nearestHour(Date) { return parts(Date::now().addingTimeInterval(kMinute * 30)).hour; }
int DateHelper::hour(Date date) { return parts(date).hour; }
int DateHelper::minute(Date date) { return parts(date).minute; }
int DateHelper::seconds(Date date) { return parts(date).second; }
int DateHelper::day(Date date) { return parts(date).day; }
int DateHelper::month(Date date) { return parts(date).month; }
int DateHelper::week(Date date) { return parts(date).weekOfYear; }
int DateHelper::weekday(Date date) { return parts(date).weekday; }
// Which occurrence of its weekday the date is within the month: 2 for the second Tuesday.
int DateHelper::nthWeekday(Date date) { return parts(date).weekdayOrdinal; }
int DateHelper::year(Date date) { return parts(date).year; }

}  // namespace vorn
