#include "messages/records/MessageTimes.h"

#include "platform/core/DateFormatter.h"

namespace vorn {

namespace {

constexpr const char* kTimePattern = "yyyy/MM/dd HH:mm:ss";
constexpr const char* kWindowPattern = "yyyy/MM/dd'T'HH:mm:ss";
// Latin digits and the Gregorian calendar whatever the device's locale: the server reads and
// writes these texts.
constexpr const char* kFixedLocale = "en_US_POSIX";

}  // namespace

std::optional<platform::Date> MessageTimes::dateFromText(std::string_view text) {
  return platform::DateFormatter::cached(kTimePattern, kFixedLocale).dateFromString(text);
}

std::string MessageTimes::windowText(platform::Date date) {
  return platform::DateFormatter::cached(kWindowPattern, kFixedLocale).stringFromDate(date);
}

}  // namespace vorn
