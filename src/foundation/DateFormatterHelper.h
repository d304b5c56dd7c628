#pragma once

#include <string>

#include "platform/core/DateFormatter.h"

namespace vorn {

// Three ways to make a date formatter (the device's locale and time zone).
class DateFormatterHelper {
 public:
  static platform::DateFormatter dateFormatter();
  static platform::DateFormatter dateFormatterWithFormat(const std::string& format);
  // "yyyy-MM-dd HH:mm:ss"
  static platform::DateFormatter defaultDateFormatter();
};

}  // namespace vorn
