/*
 * Checks DateFormatter, TimeZone, Locale and Calendar against fixed instants, many of them around
 * the end of 2026, where the calendar year and the week-based year part. Table tests make a fresh
 * formatter for each row and compare exact text or seconds, while the wire-format test sets two
 * formatters against each other. A formatter takes the default zone and locale when it is made, so
 * the order of changing defaults and making formatters matters. Those defaults belong to the whole
 * process, and platform::resetAll() restores them.
 */
#include "platform/core/DateFormatter.h"

#include "platform/core/Calendar.h"
#include "platform/core/Locale.h"
#include "platform/core/Reset.h"
#include "platform/core/TimeZone.h"
#include "support/AppTest.h"

namespace {

using platform::Calendar;
using platform::Date;
using platform::DateComponents;
using platform::DateFormatter;
using platform::TimeZone;

// Times below are in Asia/Shanghai (UTC+8), the zone the tests run in.
constexpr double kLastSecondOf2026 = 1798732799;  // Thu 2026-12-31 23:59:59
// One second after the constant above, so the two stand on either side of the year's end in
// Shanghai, though both fall in 2026 in UTC.
constexpr double kNewYear2027 = 1798732800;       // Fri 2027-01-01 00:00:00
// Its week, Monday 21 to Sunday 27 December, does not reach January, so its week-based year is
// still 2026.
constexpr double kBoxingDay2026 = 1798257600;     // Sat 2026-12-26 12:00:00
constexpr double kLastDayOf2022 = 1672459200;     // Sat 2022-12-31 12:00:00 (2023 begins on a Sunday)
// Month, day, hour, minute and second are all below ten, which shows whether a pattern pads: H:m:s
// gives 8:5:9, while HH and mm give 08 and 05.
constexpr double kMorning2027 = 1799107509;       // Tue 2027-01-05 08:05:09

class DateFormatterTest : public vorn::test::AppTest {};

TEST_F(DateFormatterTest, FormatsThePatternsTheAppUses) {
  struct Case {
    const char* pattern;
    const char* locale;
    double seconds;
    const char* text;
  };
  // ZZZ writes the offset as +0800 and ZZZZZ as +08:00. Midnight under hh is 12, not 00, and an
  // empty pattern gives empty text.
  const Case cases[] = {
      {"yyyy-MM-dd HH:mm:ss", "zh_CN", kLastSecondOf2026, "2026-12-31 23:59:59"},
      {"yyyy/MM/dd'T'HH:mm:ss", "zh_CN", kLastSecondOf2026, "2026/12/31T23:59:59"},
      // The week-based year: the week of Monday 28 December holds 1 January 2027, so it is
      // week 1 of 2027 under the locale's rules (weeks from Monday, one day is enough).
      {"YYYY/MM/dd'T'HH:mm:ss", "zh_CN", kLastSecondOf2026, "2027/12/31T23:59:59"},
      {"YYYY/MM/dd", "zh_CN", kBoxingDay2026, "2026/12/26"},
      {"YYYY/MM/dd", "zh_CN", kNewYear2027, "2027/01/01"},
      {"YYYY-yyyy", "zh_CN", kLastDayOf2022, "2023-2022"},  // Mon 26 Dec - Sun 1 Jan
      {"YYYY-yyyy", "en_US", kLastDayOf2022, "2022-2022"},  // Sun 25 Dec - Sat 31 Dec
      {"YYYY", "de_DE", kNewYear2027, "2026"},  // weeks from Monday needing four days: still 2026's
      {"yyyy-MM-dd'T'HH:mm:ssZZZ", "en_US_POSIX", kLastSecondOf2026, "2026-12-31T23:59:59+0800"},
      {"yyyy-MM-dd'T'HH:mm:ssZZZZZ", "zh_CN", kLastSecondOf2026, "2026-12-31T23:59:59+08:00"},
      {"HH:mm Z", "zh_CN", kLastSecondOf2026, "23:59 +0800"},
      {"EEEE ah:mm", "zh_CN", kLastSecondOf2026, "星期四 下午11:59"},
      {"EEE a hh:mm", "zh_CN", kNewYear2027, "周五 上午 12:00"},
      {"EEEE h:mm a", "en_US", kLastSecondOf2026, "Thursday 11:59 PM"},
      {"yyyy年M月d日 H:m:s", "zh_CN", kMorning2027, "2027年1月5日 8:5:9"},
      {"M/d HH'h' mm'm'", "zh_CN", kMorning2027, "1/5 08h 05m"},
      {"ss.SSS", "zh_CN", kMorning2027 + 0.25, "09.250"},
      {"", "zh_CN", kMorning2027, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    // No zone is set, so each row is written in the default one, Asia/Shanghai; the locale decides
    // the names of days, the place of week 1 and the words for morning and afternoon.
    DateFormatter f(c.pattern);
    f.setLocale(c.locale);
    EXPECT_EQ(f.stringFromDate(Date{c.seconds}), c.text);
  }
}

// Wire formats in the POSIX locale are written without ICU's formatter; they must read exactly as
// ICU writes them (the same pattern in en_US, whose digits are the same, goes through ICU).
TEST_F(DateFormatterTest, WireFormatsReadAsICUWritesThem) {
  // Covers y in every width from one to five, fields with no separator between them, quoted
  // letters that would otherwise be fields ('d'd), and a doubled quote standing for one
  // apostrophe.
  const char* patterns[] = {"yyyy/MM/dd'T'HH:mm:ss", "yyyy-MM-dd HH:mm:ss", "yy-M-d H:m:s", "yyyyMMddHHmmss",
                            "y.yyy.yyyyy 'at' HH:mm", "'d'd 'M'MM", "yyyy-MM-dd'T'HH:mm:ssZZZ", "MMM d, yyyy",
                            "'o''clock' HH", "hh:mm a", "ss.SSS"};
  // Besides whole hours these bring half-hour offsets (Kolkata, St. John's), a summer time that
  // shifts by only half an hour (Lord Howe) and an offset of +14 hours (Kiritimati).
  const char* zones[] = {"Asia/Shanghai", "America/New_York", "Asia/Kolkata", "Australia/Lord_Howe", "UTC",
                         "Pacific/Kiritimati", "America/St_Johns"};
  // Negative values with a fraction must round down: -86400.5 is 23:59:59.5 UTC on 30 December
  // 1969, and cutting the fraction off would land on the next day. 1741503600 and 1762063200 are
  // the instants at which New York's clocks change in 2025.
  const double moments[] = {0, -1, -86400.5, 951782400,        // 1970, 1969, 2000-02-29
                            1709164800, 1741503600, 1741499999, // 2024-02-29, around a spring-forward
                            1762063200, 1762066799.9996,        // around a fall-back; rounds up to the second
                            kLastSecondOf2026, kNewYear2027, kMorning2027 + 0.25,
                            -2208988800.0,   // 1900: local mean times with seconds in their offsets
                            -12219292800.0,  // 1582-10-15, the calendar reform: left to ICU
                            -15000000000.0,  // 1494: Julian, left to ICU
                            253402300799.0,  // 9999-12-31 23:59:59 UTC
                            253402300800.0 + 86400 * 400};
  for (const char* zoneName : zones) {
    const auto zone = TimeZone::named(zoneName);
    ASSERT_TRUE(zone) << zoneName;
    for (const char* pattern : patterns) {
      // One pair writes all the moments in turn, so anything a formatter wrongly kept from one
      // date would show in the next.
      DateFormatter wire(pattern), icu(pattern);
      wire.setLocale("en_US_POSIX");
      icu.setLocale("en_US");
      wire.setTimeZone(*zone);
      icu.setTimeZone(*zone);
      for (double seconds : moments) {
        SCOPED_TRACE(std::string(zoneName) + " " + pattern + " " + std::to_string(seconds));
        EXPECT_EQ(wire.stringFromDate(Date{seconds}), icu.stringFromDate(Date{seconds}));
      }
    }
  }
}

TEST_F(DateFormatterTest, ParsesOnlyTextThatMatchesThePatternWhole) {
  struct Case {
    const char* pattern;
    const char* text;
    std::optional<double> seconds;
  };
  // An offset in the text wins over the formatter's zone: 10:00 at +0800 is 1449972000, at +0000
  // it is 8 hours later, 1450000800, and at -0500 13 hours later, 1450018800. A pattern without a
  // time gives midnight, 1449936000. Month 13 is refused here, whereas Calendar carries it over.
  const Case cases[] = {
      {"yyyy-MM-dd HH:mm:ss", "2015-12-13 10:00:00", 1449972000},
      {"yyyy-MM-dd'T'HH:mm:ssZZZ", "2015-12-13T10:00:00+0800", 1449972000},
      {"yyyy-MM-dd'T'HH:mm:ssZZZ", "2015-12-13T10:00:00+0000", 1450000800},
      {"yyyy-MM-dd'T'HH:mm:ssZZZ", "2015-12-13T10:00:00-0500", 1450018800},
      {"yyyy-MM-dd'T'HH:mm:ss", "2015-12-13T10:00:00", 1449972000},
      {"yyyy/MM/dd HH:mm:ss", "2026/12/31 23:59:59", kLastSecondOf2026},
      {"yyyy年MM月dd日", "2015年12月13日", 1449936000},
      {"yyyy-MM-dd ah:mm", "2015-12-13 下午3:05", 1449990300},
      {"yyyy-MM-dd'T'HH:mm:ss", "2015-12-13T10:00:00+0800", std::nullopt},  // text left over
      {"yyyy-MM-dd HH:mm:ss", "2015/12/13 10:00:00", std::nullopt},          // slashes
      {"yyyy-MM-dd HH:mm:ss", "2015-12-13 10:00", std::nullopt},             // too short
      {"yyyy-MM-dd HH:mm:ss", "2015-13-45 10:00:00", std::nullopt},          // no such day
      {"yyyy-MM-dd HH:mm:ss", "2015-12-13 10:00:0\xFF", std::nullopt},       // broken UTF-8
      {"yyyy-MM-dd HH:mm:ss", "", std::nullopt},
      {"", "2015-12-13", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " <- " + c.text);
    DateFormatter f(c.pattern);
    // The locale is what lets 下午3:05 be read as 15:05.
    f.setLocale("zh_CN");
    auto d = f.dateFromString(c.text);
    // After this both sides have a value or neither does, so testing d is enough before *c.seconds
    // is read. A mismatch ends the test, and later rows are not tried.
    ASSERT_EQ(d.has_value(), c.seconds.has_value());
    if (d) {
      EXPECT_EQ(d->seconds, *c.seconds);
    }
  }
}

TEST_F(DateFormatterTest, FormatterTakesTheDefaultZoneAndLocaleWhenMade) {
  DateFormatter shanghai("yyyy-MM-dd HH:mm EEEE");
  EXPECT_EQ(shanghai.locale(), "zh_CN");
  EXPECT_EQ(shanghai.timeZone().name(), "Asia/Shanghai");
  EXPECT_EQ(shanghai.stringFromDate(Date{kLastSecondOf2026}), "2026-12-31 23:59 星期四");

  // Changed after the first formatter was made and before the second: the first must keep Shanghai
  // and Chinese, and the second starts with UTC and English.
  ASSERT_TRUE(TimeZone::setDefaultTimeZone("UTC"));
  platform::Locale::setCurrentIdentifier("en_US");
  DateFormatter utc("yyyy-MM-dd HH:mm EEEE");
  EXPECT_EQ(utc.stringFromDate(Date{kLastSecondOf2026}), "2026-12-31 15:59 Thursday");
  EXPECT_EQ(shanghai.stringFromDate(Date{kLastSecondOf2026}), "2026-12-31 23:59 星期四");  // made before

  // A copy has a zone of its own. Moving it to New York gives 10:59, five hours behind UTC, and
  // leaves utc at 15:59.
  DateFormatter copy = utc;
  copy.setTimeZone(*TimeZone::named("America/New_York"));
  EXPECT_EQ(copy.stringFromDate(Date{kLastSecondOf2026}), "2026-12-31 10:59 Thursday");
  EXPECT_EQ(utc.stringFromDate(Date{kLastSecondOf2026}), "2026-12-31 15:59 Thursday");

  platform::resetAll();
  EXPECT_EQ(TimeZone::defaultTimeZone().name(), "Asia/Shanghai");
  EXPECT_EQ(platform::Locale::currentIdentifier(), "zh_CN");
}

TEST_F(DateFormatterTest, TimeZonesByName) {
  auto ny = TimeZone::named("America/New_York");
  ASSERT_TRUE(ny);
  EXPECT_EQ(ny->secondsFromGMT(Date{kNewYear2027}), -5 * 3600);
  // 180 days earlier is July 2026, so the same zone gives a different offset; it depends on the
  // date asked about.
  EXPECT_EQ(ny->secondsFromGMT(Date{kNewYear2027 - 180 * 86400}), -4 * 3600);  // summer time
  EXPECT_EQ(TimeZone::named("Asia/Shanghai")->secondsFromGMT(Date{kNewYear2027}), 8 * 3600);
  EXPECT_EQ(TimeZone::utc().secondsFromGMT(Date{0}), 0);
  EXPECT_FALSE(TimeZone::named("Nowhere/City"));
  EXPECT_FALSE(TimeZone::named(""));
  // A refused name leaves the default as it was, which the description below confirms.
  EXPECT_FALSE(TimeZone::setDefaultTimeZone("Nowhere/City"));
  EXPECT_EQ(TimeZone::systemTimeZone().name(), "Asia/Shanghai");  // from TZ
  EXPECT_EQ(TimeZone::defaultTimeZone().description(), "Asia/Shanghai (GMT+8) offset 28800");
}

TEST_F(DateFormatterTest, CalendarComponentsAndBack) {
  // Made with no arguments, it takes the default zone and locale, so weeks here follow the zh_CN
  // rules.
  Calendar cal;
  const DateComponents c = cal.components(Date{kLastSecondOf2026});
  EXPECT_EQ(c.year, 2026);
  EXPECT_EQ(c.month, 12);
  EXPECT_EQ(c.day, 31);
  EXPECT_EQ(c.hour, 23);
  EXPECT_EQ(c.minute, 59);
  EXPECT_EQ(c.second, 59);
  // Weekdays count from Sunday as 1, which makes Thursday 5 and Saturday 7.
  EXPECT_EQ(c.weekday, 5);  // Thursday
  // The 31st is the fifth Thursday of its month, after the 3rd, 10th, 17th and 24th.
  EXPECT_EQ(c.weekdayOrdinal, 5);
  EXPECT_EQ(c.weekOfYear, 1);
  EXPECT_EQ(c.yearForWeekOfYear, 2027);
  // The components hold both year 2026 and week-based year 2027; on the way back the calendar
  // year, month and day decide.
  EXPECT_EQ(cal.dateFromComponents(c), Date{kLastSecondOf2026});
  EXPECT_EQ(cal.components(Date{kBoxingDay2026}).weekday, 7);

  DateComponents carry;
  // Values out of range carry over: month 13 of 2026 is January 2027, and the unset time counts as
  // midnight. Day 0 of March is the last day of February, the 28th in 2027.
  carry.year = 2026, carry.month = 13, carry.day = 1;
  EXPECT_EQ(cal.dateFromComponents(carry), Date{kNewYear2027});
  carry.year = 2027, carry.month = 3, carry.day = 0;
  EXPECT_EQ(cal.components(cal.dateFromComponents(carry)).day, 28);

  // 08:05:09 is 29109 seconds into the day, and taking them off gives local midnight.
  EXPECT_EQ(cal.startOfDay(Date{kMorning2027}), Date{kMorning2027 - (8 * 3600 + 5 * 60 + 9)});
  Calendar utc(TimeZone::utc());
  // Midnight in Shanghai is 16:00 UTC of the day before, so the UTC calendar is still in 2026.
  EXPECT_EQ(utc.components(Date{kNewYear2027}).year, 2026);

  EXPECT_EQ(cal.firstWeekday(), 2);  // zh_CN weeks start on Monday
  EXPECT_EQ(cal.minimumDaysInFirstWeek(), 1);
  EXPECT_EQ(Calendar(TimeZone::utc(), "en_US").firstWeekday(), 1);
  Calendar iso(TimeZone::utc(), "de_DE");
  EXPECT_EQ(iso.firstWeekday(), 2);
  // Four days needed in week 1, against one for zh_CN, is why 1 January 2027, a Friday, still
  // counts to 2026 in the de_DE row of the format table.
  EXPECT_EQ(iso.minimumDaysInFirstWeek(), 4);
}

TEST_F(DateFormatterTest, DifferencesInCalendarUnits) {
  Calendar cal;
  const Date from{1768442400};  // 2026-01-15 10:00:00
  const Date to{1773981015};    // 2026-03-20 12:30:15
  // Larger units are taken first: two months from 15 January lead to 15 March, five days more to
  // 20 March at 10:00, and 2:30:15 is left.
  const DateComponents d = cal.componentsFromDateToDate(from, to);
  EXPECT_EQ(d.year, 0);
  EXPECT_EQ(d.month, 2);
  EXPECT_EQ(d.day, 5);
  EXPECT_EQ(d.hour, 2);
  EXPECT_EQ(d.minute, 30);
  EXPECT_EQ(d.second, 15);
  // Swapping the dates turns the signs: two months back from 20 March is 20 January, and five days
  // back from there the 15th.
  const DateComponents back = cal.componentsFromDateToDate(to, from);
  EXPECT_EQ(back.month, -2);
  EXPECT_EQ(back.day, -5);
  EXPECT_EQ(back.second, -15);
}

TEST_F(DateFormatterTest, HourPatternFollowsLocaleAndTheDeviceClockSetting) {
  // The template j asks for the locale's usual hour form; a pattern with the field a is a 12-hour
  // one.
  EXPECT_EQ(DateFormatter::dateFormatFromTemplate("j", "zh_CN").find('a'), std::string::npos);
  EXPECT_NE(DateFormatter::dateFormatFromTemplate("j", "en_US").find('a'), std::string::npos);
  // The device setting outweighs the locale both ways: off gives zh_CN a 12-hour clock, and on
  // gives en_US a 24-hour one.
  platform::Locale::setUses24HourClock(false);
  EXPECT_NE(DateFormatter::dateFormatFromTemplate("j", "zh_CN").find('a'), std::string::npos);
  platform::Locale::setUses24HourClock(true);
  EXPECT_EQ(DateFormatter::dateFormatFromTemplate("j", "en_US").find('a'), std::string::npos);
}

}  // namespace
