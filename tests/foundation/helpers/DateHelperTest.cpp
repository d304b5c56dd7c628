/*
 * Pins down the texts, comparisons and arithmetic that the date helpers produce, against a clock
 * that the test sets. Most cases build dates with local() or as an age with ago(), pass them to a
 * static helper and compare with a literal result. Those literals depend on the starting time and
 * zone, so a change to either breaks expectations throughout. Tests that need another "now" set
 * the clock before calling the helper, because the helpers read it at the moment of the call.
 */
#include "foundation/DateFormatterHelper.h"
#include "foundation/DateHelper.h"
#include "platform/core/Calendar.h"
#include "platform/core/Locale.h"
#include "support/AppTest.h"

namespace {

using platform::Date;
using vorn::DateHelper;

// Times are in Asia/Shanghai, the device's zone in tests. The clock starts on Thursday
// 2026-01-15 at 18:00.
constexpr double kHour = 3600;
constexpr double kDay = 86400;

class DateHelperTest : public vorn::test::AppTest {
 protected:
  // Goes through the calendar rather than fixed second counts, so the fields are read as local
  // wall time. Omitted time fields mean midnight, which is why local(2026, 1, 15) also serves as
  // the start of that day.
  static Date local(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    platform::DateComponents c;
    c.year = year, c.month = month, c.day = day, c.hour = hour, c.minute = minute, c.second = second;
    return platform::Calendar().dateFromComponents(c);
  }
  // A negative argument gives a date ahead of the clock.
  Date ago(double seconds) { return Date::now().addingTimeInterval(-seconds); }
};

TEST_F(DateHelperTest, TheClockStartsWhereTheseTestsAssume) {
  // Guards the base of the hard-coded texts below: if this fails, look at the clock or zone before
  // the helpers.
  EXPECT_EQ(Date::now(), local(2026, 1, 15, 18, 0));
}

TEST_F(DateHelperTest, RelativeDescriptionAtItsBoundaries) {
  struct Case {
    double age;
    const char* text;
  };
  // With now at 18:00, an age of 18 hours lands exactly on today's midnight and 42 hours on
  // yesterday's. One step beyond each moves the text to the next form: 18 h + 1 s is yesterday
  // 23:59, and 42 h + 60 s is 23:59 on the 13th, shown with its full date.
  const Case cases[] = {
      {0, "刚刚"},
      {30, "刚刚"},
      {59.9, "刚刚"},
      {60, "1分钟前"},
      {61, "1分钟前"},
      {3599, "59分钟前"},
      {3600, "1小时前"},
      {3 * kHour + 59 * 60, "3小时前"},
      {21599, "5小时前"},
      {21600, "今天 12:00"},  // six hours old and still today
      {18 * kHour, "今天 00:00"},
      {18 * kHour + 1, "昨天 23:59"},
      {22 * kHour, "昨天 20:00"},
      {42 * kHour, "昨天 00:00"},
      {42 * kHour + 60, "2026-01-13 23:59"},
      {3 * kDay, "2026-01-12 18:00"},
      // Ahead of the clock: a little skew is still "just now"; further ahead shows day and time.
      {-30, "刚刚"},
      {-59, "刚刚"},
      {-60, "今天 18:01"},
      {-2 * kHour, "今天 20:00"},
      {-2 * kDay, "2026-01-17 18:00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.age);
    EXPECT_EQ(DateHelper::formattedDateDescription(ago(c.age)), c.text);
  }
}

TEST_F(DateHelperTest, RelativeDescriptionJustAfterMidnight) {
  // Half past midnight separates elapsed time from the calendar day. Under six hours the age wins
  // even across midnight: 23:50 is 40 minutes ago, not "yesterday". 18:30:01 is 21599 s old and
  // still counts in hours, while 18:30:00 is 21600 s old and switches to the day form.
  clock().set(local(2026, 1, 15, 0, 30).seconds);
  EXPECT_EQ(DateHelper::formattedDateDescription(local(2026, 1, 14, 23, 50)), "40分钟前");
  EXPECT_EQ(DateHelper::formattedDateDescription(local(2026, 1, 14, 19, 0)), "5小时前");
  EXPECT_EQ(DateHelper::formattedDateDescription(local(2026, 1, 14, 18, 30, 1)), "5小时前");
  EXPECT_EQ(DateHelper::formattedDateDescription(local(2026, 1, 14, 18, 30)), "昨天 18:30");
  EXPECT_EQ(DateHelper::formattedDateDescription(local(2026, 1, 1, 8, 0)), "2026-01-01 08:00");
}

TEST_F(DateHelperTest, ShortTimeOnA24HourDevice) {
  struct Case {
    Date date;
    const char* text;
  };
  // Here h is the number of hours from today's midnight to the date, cut towards zero. From 0 to
  // 24 only the time is shown, from -1 to -24 "yesterday" is put before it, and beyond either end
  // only the date remains.
  const Case cases[] = {
      {local(2026, 1, 15, 15, 0), "15:00"},
      {local(2026, 1, 15, 0, 0), "00:00"},
      {local(2026, 1, 16, 0, 59), "00:59"},       // h = 24: still "HH:mm"
      {local(2026, 1, 16, 1, 0), "2026-01-16"},   // h = 25
      {local(2026, 1, 14, 23, 30), "23:30"},      // half an hour before midnight truncates to h = 0
      {local(2026, 1, 14, 23, 0), "昨天 23:00"},   // h = -1
      {local(2026, 1, 14, 10, 0), "昨天 10:00"},
      {local(2026, 1, 14, 0, 0), "昨天 00:00"},    // h = -24
      {local(2026, 1, 13, 23, 0), "2026-01-13"},  // h = -25
      {local(2026, 1, 12, 18, 0), "2026-01-12"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DateHelper::formattedTime(c.date), c.text);
  }
}

TEST_F(DateHelperTest, ShortTimeOnA12HourDevice) {
  // The setting has to be changed before the helper is called, since the same dates would
  // otherwise give the 24-hour texts.
  platform::Locale::setUses24HourClock(false);
  struct Case {
    Date date;
    const char* text;
  };
  // The cases sit on both sides of each change of day-part word: it changes at 7:00, at 12:00 and
  // by 18:00. Noon stays 12:00, while 17:30 becomes 5:30.
  const Case cases[] = {
      {local(2026, 1, 15, 3, 5), "凌晨3:05"},   {local(2026, 1, 15, 6, 59), "凌晨6:59"},
      {local(2026, 1, 15, 7, 0), "上午7:00"},   {local(2026, 1, 15, 11, 59), "上午11:59"},
      {local(2026, 1, 15, 12, 0), "下午12:00"}, {local(2026, 1, 15, 17, 30), "下午5:30"},
      {local(2026, 1, 15, 18, 0), "晚上6:00"},  {local(2026, 1, 15, 23, 59), "晚上11:59"},
      {local(2026, 1, 14, 10, 0), "昨天 上午10:00"}, {local(2026, 1, 12, 10, 0), "2026-01-12"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DateHelper::formattedTime(c.date), c.text);
  }
}

TEST_F(DateHelperTest, MillisecondsOrSeconds) {
  // The unit is guessed from the size of the number. Up to and including 140000000000 it is taken
  // as seconds; above that it is milliseconds and divided by 1000, so 140000000001 becomes
  // 140000000.001.
  EXPECT_EQ(DateHelper::dateWithTimeIntervalInMilliSecondSince1970(1450000000), Date{1450000000});
  EXPECT_EQ(DateHelper::dateWithTimeIntervalInMilliSecondSince1970(1450000000000.0), Date{1450000000});
  EXPECT_EQ(DateHelper::year(Date{1450000000}), 2015);
  EXPECT_EQ(DateHelper::month(Date{1450000000}), 12);
  EXPECT_EQ(DateHelper::dateWithTimeIntervalInMilliSecondSince1970(140000000000.0), Date{140000000000.0});
  EXPECT_EQ(DateHelper::dateWithTimeIntervalInMilliSecondSince1970(140000000001.0), Date{140000000.001});
  EXPECT_DOUBLE_EQ(DateHelper::timeIntervalSince1970InMilliSecond(Date{1450000000.5}), 1450000000500.0);
  // The multiplication is done in long long because the millisecond count does not fit in 32 bits.
  // The result is well above the limit tested above, so it is read as milliseconds.
  EXPECT_EQ(DateHelper::formattedTimeFromTimeInterval(static_cast<long long>(local(2026, 1, 15, 9, 30).seconds) * 1000),
            "09:30");
}

TEST_F(DateHelperTest, ServerTexts) {
  // The last days of December catch a mix-up of calendar year and week-based year. Where weeks
  // start on Sunday and week 1 holds 1 January, both dates already belong to the first week of
  // 2027, yet the text must say 2026.
  EXPECT_EQ(DateHelper::timeStrForOrderTime(local(2026, 12, 31, 23, 59, 59)), "2026/12/31T23:59:59");
  EXPECT_EQ(DateHelper::timeStrForOrderTime(local(2026, 12, 28, 8, 0, 0)), "2026/12/28T08:00:00");
  EXPECT_EQ(DateHelper::timeStrForMessage(Date::now()), "2026-01-15T18:00:00+0800");
}

TEST_F(DateHelperTest, AgeTexts) {
  struct Case {
    double age;
    const char* text;
  };
  // The unit grows with the age until a month-and-day date takes over: 60 days before 15 January
  // is 16 November. At 400 days the text counts years instead.
  const Case cases[] = {
      {30, "刚刚"},          {90, "1分钟前"},        {2 * kHour, "2小时前"},
      {3 * kDay, "3天前"},   {60 * kDay, "11月16日"}, {400 * kDay, "1年前"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DateHelper::timeIntervalDescription(ago(c.age)), c.text);
  }
}

TEST_F(DateHelperTest, MinuteDescription) {
  // Only two day-part words appear here, so 20:00 is "下午" although formattedTime uses "晚上" for
  // evening hours. The 12-hour form is expected without switching the device's setting. Monday the
  // 12th gets its weekday name, while a date exactly seven days back already gets the full date.
  EXPECT_EQ(DateHelper::minuteDescription(local(2026, 1, 15, 9, 5)), "上午9:05");
  EXPECT_EQ(DateHelper::minuteDescription(local(2026, 1, 14, 20, 0)), "昨天 下午8:00");
  EXPECT_EQ(DateHelper::minuteDescription(local(2026, 1, 12, 18, 0)), "星期一 下午6:00");
  EXPECT_EQ(DateHelper::minuteDescription(local(2026, 1, 8, 18, 0)), "2026-01-08 下午6:00");
}

TEST_F(DateHelperTest, CalendarQuestions) {
  EXPECT_TRUE(DateHelper::isToday(local(2026, 1, 15, 0, 0)));
  EXPECT_FALSE(DateHelper::isToday(local(2026, 1, 14, 23, 59, 59)));
  EXPECT_TRUE(DateHelper::isTomorrow(local(2026, 1, 16, 23, 0)));
  EXPECT_TRUE(DateHelper::isYesterday(local(2026, 1, 14, 1, 0)));
  EXPECT_TRUE(DateHelper::isEqualToDateIgnoringTime(local(2026, 1, 15, 1, 0), local(2026, 1, 15, 23, 0)));

  EXPECT_TRUE(DateHelper::isSameWeekAsDate(local(2026, 1, 13), local(2026, 1, 15)));
  EXPECT_FALSE(DateHelper::isSameWeekAsDate(local(2026, 1, 15), local(2025, 1, 16)));  // same week number, a year apart
  EXPECT_EQ(DateHelper::week(local(2026, 1, 15)), DateHelper::week(local(2025, 1, 16)));
  EXPECT_FALSE(DateHelper::isSameWeekAsDate(local(2026, 1, 15), local(2026, 1, 22)));
  EXPECT_TRUE(DateHelper::isThisWeek(Date::now()));
  // The 21st and the 9th fall in the neighbouring weeks whether a week starts on Sunday or on
  // Monday, so these checks do not depend on that setting.
  EXPECT_TRUE(DateHelper::isNextWeek(local(2026, 1, 21)));
  EXPECT_TRUE(DateHelper::isLastWeek(local(2026, 1, 9)));

  EXPECT_TRUE(DateHelper::isThisMonth(local(2026, 1, 1)));
  EXPECT_FALSE(DateHelper::isSameMonthAsDate(local(2026, 1, 1), local(2025, 1, 1)));
  EXPECT_TRUE(DateHelper::isThisYear(local(2026, 12, 31, 23, 59, 59)));
  EXPECT_TRUE(DateHelper::isNextYear(local(2027, 1, 1)));
  EXPECT_TRUE(DateHelper::isLastYear(local(2025, 12, 31, 23, 59, 59)));
  EXPECT_FALSE(DateHelper::isLastYear(local(2026, 1, 1)));

  EXPECT_TRUE(DateHelper::isInFuture(ago(-1)));
  EXPECT_TRUE(DateHelper::isInPast(ago(1)));
  // Both comparisons are strict: the present instant is neither past nor future.
  EXPECT_FALSE(DateHelper::isInPast(Date::now()));
  EXPECT_FALSE(DateHelper::isInFuture(Date::now()));

  EXPECT_TRUE(DateHelper::isTypicallyWeekend(local(2026, 1, 17)));   // Saturday
  EXPECT_TRUE(DateHelper::isTypicallyWeekend(local(2026, 1, 18)));   // Sunday
  EXPECT_TRUE(DateHelper::isTypicallyWorkday(local(2026, 1, 15)));   // Thursday
  // Weekdays count from 1 for Sunday, which makes Thursday 5.
  EXPECT_EQ(DateHelper::weekday(local(2026, 1, 15)), 5);
  EXPECT_EQ(DateHelper::nthWeekday(local(2026, 1, 15)), 3);  // the third Thursday
}

TEST_F(DateHelperTest, ArithmeticAndDifferences) {
  const Date now = Date::now();
  // Days are fixed steps of 86400 s that keep the time of day; nothing is rounded to midnight. A
  // negative count turns the direction round, so "before now" by -2 equals "from now" by 2.
  EXPECT_EQ(DateHelper::dateWithDaysFromNow(2), now.addingTimeInterval(2 * kDay));
  EXPECT_EQ(DateHelper::dateWithDaysBeforeNow(-2), now.addingTimeInterval(2 * kDay));
  EXPECT_EQ(DateHelper::dateTomorrow(), now.addingTimeInterval(kDay));
  EXPECT_EQ(DateHelper::dateYesterday(), now.addingTimeInterval(-kDay));
  EXPECT_EQ(DateHelper::dateWithHoursFromNow(3), now.addingTimeInterval(3 * kHour));
  EXPECT_EQ(DateHelper::dateWithHoursBeforeNow(3), now.addingTimeInterval(-3 * kHour));
  EXPECT_EQ(DateHelper::dateWithMinutesFromNow(5), now.addingTimeInterval(300));
  EXPECT_EQ(DateHelper::dateWithMinutesBeforeNow(5), now.addingTimeInterval(-300));
  EXPECT_EQ(DateHelper::dateBySubtractingDays(now, 1), DateHelper::dateByAddingDays(now, -1));
  EXPECT_EQ(DateHelper::dateBySubtractingHours(now, 1), DateHelper::dateByAddingHours(now, -1));
  EXPECT_EQ(DateHelper::dateBySubtractingMinutes(now, 1), DateHelper::dateByAddingMinutes(now, -1));
  EXPECT_EQ(DateHelper::dateAtStartOfDay(now), local(2026, 1, 15));

  const Date later = now.addingTimeInterval(90);
  // Differences count whole units only: 90 s is 1.5 minutes and gives 1, and 7199 s below gives 1
  // hour, being a second short of two.
  EXPECT_EQ(DateHelper::minutesAfterDate(later, now), 1);
  EXPECT_EQ(DateHelper::minutesAfterDate(now, later), -1);  // towards zero
  EXPECT_EQ(DateHelper::minutesBeforeDate(now, later), 1);
  EXPECT_EQ(DateHelper::hoursAfterDate(now, now.addingTimeInterval(-7199)), 1);
  EXPECT_EQ(DateHelper::hoursBeforeDate(now, now.addingTimeInterval(7200)), 2);
  EXPECT_EQ(DateHelper::daysAfterDate(now, now.addingTimeInterval(-2.5 * kDay)), 2);
  EXPECT_EQ(DateHelper::daysBeforeDate(now, now.addingTimeInterval(-2.5 * kDay)), -2);
  // Full 24-hour spans are counted, not calendar dates: from the 1st at 12:00 to the 31st at 11:00
  // is 29 days and 23 hours, hence 29. Swapping the order gives a negative count.
  EXPECT_EQ(DateHelper::distanceInDaysToDate(local(2026, 1, 1, 12), local(2026, 1, 31, 11)), 29);
  EXPECT_EQ(DateHelper::distanceInDaysToDate(local(2026, 1, 31, 12), local(2026, 1, 1, 12)), -30);

  // The first date is measured from the second, largest unit first: two months lead to 15 March
  // 18:00, one day to 16 March 18:00, and 2 h 5 min 7 s remain.
  const auto offset = DateHelper::componentsWithOffsetFromDate(local(2026, 3, 16, 20, 5, 7), local(2026, 1, 15, 18, 0));
  EXPECT_EQ(offset.month, 2);
  EXPECT_EQ(offset.day, 1);
  EXPECT_EQ(offset.hour, 2);
  EXPECT_EQ(offset.minute, 5);
  EXPECT_EQ(offset.second, 7);
}

TEST_F(DateHelperTest, NearestHourLooksAtTheClock) {
  clock().set(local(2026, 1, 15, 10, 40).seconds);
  // The argument has no influence: 03:00 in 2020 still gives 11, because the clock says 10:40. At
  // 23:30 rounding up passes midnight, so the hour wraps to 0 instead of reaching 24.
  EXPECT_EQ(DateHelper::nearestHour(local(2020, 1, 1, 3)), 11);
  clock().set(local(2026, 1, 15, 10, 20).seconds);
  EXPECT_EQ(DateHelper::nearestHour(Date::now()), 10);
  clock().set(local(2026, 1, 15, 23, 30).seconds);
  EXPECT_EQ(DateHelper::nearestHour(Date::now()), 0);
}

TEST_F(DateHelperTest, PartsOfADate) {
  const Date d = local(2026, 12, 31, 23, 59, 58);
  EXPECT_EQ(DateHelper::year(d), 2026);
  EXPECT_EQ(DateHelper::month(d), 12);
  EXPECT_EQ(DateHelper::day(d), 31);
  EXPECT_EQ(DateHelper::hour(d), 23);
  EXPECT_EQ(DateHelper::minute(d), 59);
  EXPECT_EQ(DateHelper::seconds(d), 58);
}

TEST_F(DateHelperTest, FormatterFactories) {
  EXPECT_EQ(vorn::DateFormatterHelper::defaultDateFormatter().stringFromDate(Date::now()), "2026-01-15 18:00:00");
  EXPECT_EQ(vorn::DateFormatterHelper::dateFormatterWithFormat("HH:mm").stringFromDate(Date::now()), "18:00");
  // A formatter without a format yields empty text, so callers of this factory must set one first.
  EXPECT_EQ(vorn::DateFormatterHelper::dateFormatter().stringFromDate(Date::now()), "");
}

}  // namespace
