#include "platform/core/DateFormatter.h"

#include <cmath>
#include <map>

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
}  // namespace

struct DateFormatter::Impl {
  std::unique_ptr<icu::SimpleDateFormat> format;  // null when the pattern is empty or invalid
};

DateFormatter::DateFormatter() : locale_(Locale::currentIdentifier()), zone_(TimeZone::defaultTimeZone()) {}

DateFormatter::DateFormatter(std::string pattern) : DateFormatter() { pattern_ = std::move(pattern); }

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
    delete cal;
    return *impl_;
  }
  f->adoptCalendar(cal);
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
  key.append(1, '\0').append(localeId).append(1, '\0').append(zone.name());
  auto it = kept.find(key);
  if (it == kept.end()) {
    if (kept.size() >= kMostKept) kept.clear();
    DateFormatter formatter(pattern);
    formatter.setLocale(localeId);
    it = kept.emplace(std::move(key), std::move(formatter)).first;
  }
  return it->second;
}

std::string DateFormatter::stringFromDate(Date date) const {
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
  if (pos.getErrorIndex() >= 0 || pos.getIndex() != input.length()) return std::nullopt;
  return Date{ms / 1000.0};
}

std::string DateFormatter::dateFormatFromTemplate(const std::string& tmpl, const std::string& locale) {
  std::string id = locale.empty() ? Locale::currentIdentifier() : locale;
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
  return answered[key] = fromIcu(best);
}

}  // namespace platform
