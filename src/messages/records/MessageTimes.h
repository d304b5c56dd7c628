#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Date.h"

namespace vorn {

// Times as they travel in messages, news pushes and message polls: texts of the device's time
// zone (the platform's default zone), in a fixed form that neither the device's calendar nor its
// locale may change. Main run loop only.
class MessageTimes {
 public:
  // "yyyy/MM/dd HH:mm:ss": a message's or a news push's time. None for any other text.
  static std::optional<platform::Date> dateFromText(std::string_view text);
  // "yyyy/MM/dd'T'HH:mm:ss" (the calendar year): the ends of a poll's window.
  static std::string windowText(platform::Date date);
};

}  // namespace vorn
