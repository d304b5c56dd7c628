/*
 * Writes dates as text and reads them back, using ICU's formatter, which is built when first
 * needed and dropped whenever the pattern, locale or zone changes. Formatting first tries a short
 * path that handles plain numeric patterns without ICU, and falls back to ICU when that path
 * declines; parsing goes to ICU directly. Finished formatters and template answers are kept per
 * thread in small maps that are emptied when full.
 */
#include "platform/core/DateFormatter.h"

#include <cmath>
#include <map>
#include <optional>
#include <string>

#include <unicode/dtptngen.h>
#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include "platform/core/Locale.h"

namespace platform {

namespace {
std::string fromIcu(const icu::UnicodeString& s) {
  std::string out;
  s.toUTF8String(out);
  return out;
}
// Division rounding down, where C++ rounds towards zero: one millisecond before 1970 must fall on
// day -1, not day 0.
long long floorDiv(long long a, long long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// The Gregorian date of a day counted from 1970-01-01.
void civilFromDays(long long days, long long& year, int& month, int& day) {
  // Moves the count to start at 1 March of year 0, so that a leap day comes last in its year. Day
  // 0 becomes 719468: era 4, year 369 of the era, day 306 of that year, which works out as 1
  // January 1970.
  days += 719468;
  const long long era = floorDiv(days, 146097);
  const long long dayOfEra = days - era * 146097;
  const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const long long shifted = (5 * dayOfYear + 2) / 153;
  day = static_cast<int>(dayOfYear - (153 * shifted + 2) / 5 + 1);
  month = static_cast<int>(shifted < 10 ? shifted + 3 : shifted - 9);
  // Years are counted from March here, so January and February belong to the next calendar year:
  // 1600 + 369 + 1 = 1970.
  year = yearOfEra + era * 400 + (month <= 2);
}

// Pads but never cuts: 7 at width 2 gives 07, and 2026 at width 1 stays 2026.
void appendPadded(std::string& out, long long value, int width) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) < width) out.append(static_cast<std::size_t>(width) - digits.size(), '0');
  out += digits;
}

// `date` written as `pattern` when the pattern holds only numeric Gregorian fields (y, M, d, H, m,
// s at numeric widths) and literals, in the POSIX locale: the wire formats. Building ICU's
// formatter loads the locale's calendar and number data, which every start would pay for the time
// stamps of one request. Nothing for any other pattern or locale, or for a year outside
// 1583..9999 (ICU's calendar is Julian before the reform), which ICU's formatter then writes.
std::optional<std::string> wireText(const std::string& pattern, const std::string& locale, const TimeZone& zone,
                                    double seconds) {
  if (locale != "en_US_POSIX" || pattern.empty()) return std::nullopt;
  // The same rounding as in stringFromDate(), so both paths write the same millisecond.
  const double rounded = std::floor(seconds * 1000.0 + 0.5);
  // Keeps the cast below within the range of a long long; written this way round, it turns away
  // NaN as well.
  if (!(rounded > -1e16 && rounded < 1e16)) return std::nullopt;
  const long long utcMillis = static_cast<long long>(rounded);
  // The offset is the zone's at this very date, so daylight saving time is taken into account.
  const long long localMillis = utcMillis + 1000LL * zone.secondsFromGMT(Date{seconds});
  const long long days = floorDiv(localMillis, 86400000);
  const long long inDay = localMillis - days * 86400000;
  long long year = 0;
  int month = 0, day = 0;
  civilFromDays(days, year, month, day);
  if (year < 1583 || year > 9999) return std::nullopt;
  // For 45296000 ms into the day: hour 12, minute 754 % 60 = 34, second 45296 % 60 = 56.
  const long long hour = inDay / 3600000, minute = inDay / 60000 % 60, second = inDay / 1000 % 60;

  std::string out;
  for (std::size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    if (c == '\'') {
      if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
        out += '\'';
        i += 2;
        continue;
      }
      const auto close = pattern.find('\'', i + 1);
      // An unclosed quote is left for ICU to judge.
      if (close == std::string::npos) return std::nullopt;
      // '' inside quotes is a quote: such patterns are left to ICU.
      if (close + 1 < pattern.size() && pattern[close + 1] == '\'') return std::nullopt;
      out.append(pattern, i + 1, close - i - 1);
      i = close + 1;
      continue;
    }
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
      out += c;
      ++i;
      continue;
    }
    std::size_t count = 1;
    while (i + count < pattern.size() && pattern[i + count] == c) ++count;
    i += count;
    const int width = static_cast<int>(count);
    switch (c) {
      case 'y':
        // Only two letters shorten the year: for 2026, yy gives 26, while y gives 2026 and yyyyy
        // gives 02026.
        if (count == 2) appendPadded(out, year % 100, 2);
        else appendPadded(out, year, width);
        break;
      case 'M':
      case 'd':
      case 'H':
      case 'm':
      case 's':
        // Longer runs are not plain numbers of one or two digits (MMM is a month name), so the
        // whole pattern goes to ICU and the text built so far is discarded.
        if (count > 2) return std::nullopt;
        appendPadded(out, c == 'M' ? month : c == 'd' ? day : c == 'H' ? hour : c == 'm' ? minute : second, width);
        break;
      default:
        return std::nullopt;
    }
  }
  return out;
}

}  // namespace

struct DateFormatter::Impl {
  std::unique_ptr<icu::SimpleDateFormat> format;  // null when the pattern is empty or invalid
};

DateFormatter::DateFormatter() : locale_(Locale::currentIdentifier()), zone_(TimeZone::defaultTimeZone()) {}

DateFormatter::DateFormatter(std::string pattern) : DateFormatter() { pattern_ = std::move(pattern); }

// The ICU formatter is not copied: the copy builds its own on first use, so two instances never
// share one.
DateFormatter::DateFormatter(const DateFormatter& other)
    : pattern_(other.pattern_), locale_(other.locale_), zone_(other.zone_) {}

DateFormatter& DateFormatter::operator=(const DateFormatter& other) {
  if (this != &other) {
    pattern_ = other.pattern_;
    locale_ = other.locale_;
    zone_ = other.zone_;
    impl_.reset();
  }
  return *this;
}

// Defaulted here rather than in the header, because deleting the unique_ptr's Impl needs the
// complete type.
DateFormatter::DateFormatter(DateFormatter&&) noexcept = default;
DateFormatter& DateFormatter::operator=(DateFormatter&&) noexcept = default;
DateFormatter::~DateFormatter() = default;

void DateFormatter::setDateFormat(std::string pattern) {
  pattern_ = std::move(pattern);
  impl_.reset();
}

void DateFormatter::setLocale(std::string identifier) {
  locale_ = std::move(identifier);
  impl_.reset();
}

void DateFormatter::setTimeZone(TimeZone zone) {
  zone_ = std::move(zone);
  impl_.reset();
}

DateFormatter::Impl& DateFormatter::impl() const {
  if (impl_) return *impl_;
  // Stored before anything can fail: a bad pattern leaves an Impl with a null format, and is not
  // tried again until a setter or an assignment replaces it.
  impl_ = std::make_unique<Impl>();
  if (pattern_.empty()) return *impl_;
  UErrorCode status = U_ZERO_ERROR;
  const icu::Locale loc(locale_.c_str());
  auto f = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString::fromUTF8(pattern_), loc, status);
  if (U_FAILURE(status)) return *impl_;
  // Always the Gregorian calendar (whatever the locale's own), with the locale's week rules.
  auto* tz = icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone_.name()));
  auto* cal = new icu::GregorianCalendar(tz, loc, status);
  if (U_FAILURE(status)) {
    // The calendar is still ours until adoptCalendar() takes it; the zone goes with it.
    delete cal;
    return *impl_;
  }
  f->adoptCalendar(cal);
  // Must follow adoptCalendar(), since ICU holds the strictness about field ranges in the calendar
  // itself.
  f->setLenient(false);
  impl_->format = std::move(f);
  return *impl_;
}

const DateFormatter& DateFormatter::cached(const std::string& pattern, const std::string& locale) {
  // Few patterns are in use; the bound only keeps a stream of odd ones from growing it.
  constexpr std::size_t kMostKept = 64;
  thread_local std::map<std::string, DateFormatter> kept;
  const std::string localeId = locale.empty() ? Locale::currentIdentifier() : locale;
  const TimeZone zone = TimeZone::defaultTimeZone();
  std::string key = pattern;
  // The zero characters keep the three parts apart, so different combinations cannot run together
  // into one key. With the zone's name in it, a new default zone leads to a new formatter.
  key.append(1, '\0').append(localeId).append(1, '\0').append(zone.name());
  auto it = kept.find(key);
  if (it == kept.end()) {
    // This destroys every formatter handed out on this thread, so callers should use the returned
    // reference at once and not store it.
    if (kept.size() >= kMostKept) kept.clear();
    DateFormatter formatter(pattern);
    formatter.setLocale(localeId);
    it = kept.emplace(std::move(key), std::move(formatter)).first;
  }
  return it->second;
}

std::string DateFormatter::stringFromDate(Date date) const {
  // Tried before impl(), so a formatter used only for numeric patterns never builds ICU's.
  if (std::isfinite(date.seconds))
    if (auto text = wireText(pattern_, locale_, zone_, date.seconds)) return *text;
  auto& f = impl().format;
  if (!f || !std::isfinite(date.seconds)) return "";
  icu::UnicodeString out;
  f->format(std::floor(date.seconds * 1000.0 + 0.5), out);
  return fromIcu(out);
}

std::optional<Date> DateFormatter::dateFromString(std::string_view text) const {
  auto& f = impl().format;
  if (!f || text.empty() || text.size() > 4096) return std::nullopt;
  const auto input = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  icu::ParsePosition pos(0);
  const UDate ms = f->parse(input, pos);
  // ICU stops quietly at text it does not need: for yyyy-MM-dd, "2026-01-15x" ends at index 10 of
  // 11 and is refused.
  if (pos.getErrorIndex() >= 0 || pos.getIndex() != input.length()) return std::nullopt;
  return Date{ms / 1000.0};
}

std::string DateFormatter::dateFormatFromTemplate(const std::string& tmpl, const std::string& locale) {
  std::string id = locale.empty() ? Locale::currentIdentifier() : locale;
  // The clock setting becomes part of the locale id, and so of the key below: changing it cannot
  // return an answer kept for the other setting.
  if (auto h24 = Locale::uses24HourClockSetting()) id += *h24 ? "@hours=h23" : "@hours=h12";
  // A pattern generator loads the locale's data: answers are kept for the thread.
  thread_local std::map<std::string, std::string> answered;
  const std::string key = tmpl + '\0' + id;
  if (auto it = answered.find(key); it != answered.end()) return it->second;
  if (answered.size() >= 64) answered.clear();
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::DateTimePatternGenerator> gen(
      icu::DateTimePatternGenerator::createInstance(icu::Locale(id.c_str()), status));
  if (U_FAILURE(status) || !gen) return "";
  const auto best = gen->getBestPattern(icu::UnicodeString::fromUTF8(tmpl), status);
  if (U_FAILURE(status)) return "";
  // Only successful answers are kept; after a failure the next call tries again.
  return answered[key] = fromIcu(best);
}

}  // namespace platform
