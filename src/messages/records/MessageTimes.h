#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Date.h"
#include "platform/core/TimeZone.h"

namespace vorn {

// Times as the marketplace writes and reads them in messages, news pushes and message polls:
// texts of the marketplace's own time zone (the deployment's "serverTimeZone"), whatever zone the
// device is in, so that a message's age is the same on every device. Main run loop only.
class MessageTimes {
 public:
  // The marketplace's zone; Asia/Shanghai when the deployment names none it knows.
  static platform::TimeZone serverTimeZone();
  // "yyyy/MM/dd HH:mm:ss": a message's or a news push's time. None for any other text.
  static std::optional<platform::Date> dateFromText(std::string_view text);
  // "yyyy/MM/dd'T'HH:mm:ss" (the calendar year): the ends of a poll's window.
  static std::string windowText(platform::Date date);
};

}  // namespace vorn
