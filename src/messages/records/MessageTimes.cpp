#include "messages/records/MessageTimes.h"

#include "platform/core/DateFormatter.h"
#include "platform/core/DeploySettings.h"

namespace vorn {

namespace {

constexpr const char* kDefaultZone = "Asia/Shanghai";
constexpr const char* kTimePattern = "yyyy/MM/dd HH:mm:ss";
constexpr const char* kWindowPattern = "yyyy/MM/dd'T'HH:mm:ss";

platform::DateFormatter serverFormatter(const char* pattern) {
  platform::DateFormatter formatter(pattern);
  // A fixed form: neither the device's calendar nor its locale may change how it reads.
  formatter.setLocale("en_US_POSIX");
  formatter.setTimeZone(MessageTimes::serverTimeZone());
  return formatter;
}

}  // namespace

platform::TimeZone MessageTimes::serverTimeZone() {
  if (auto zone = platform::TimeZone::named(platform::DeploySettings::shared()->string("serverTimeZone"))) return *zone;
  return *platform::TimeZone::named(kDefaultZone);
}

std::optional<platform::Date> MessageTimes::dateFromText(std::string_view text) {
  return serverFormatter(kTimePattern).dateFromString(text);
}

std::string MessageTimes::windowText(platform::Date date) { return serverFormatter(kWindowPattern).stringFromDate(date); }

}  // namespace vorn
