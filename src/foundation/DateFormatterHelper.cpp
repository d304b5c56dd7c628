/*
 * Builds a new platform formatter by value on each call: with no pattern, with the caller's
 * pattern, or with a fixed date-and-time pattern.
 */
#include "foundation/DateFormatterHelper.h"

namespace vorn {

platform::DateFormatter DateFormatterHelper::dateFormatter() { return platform::DateFormatter(); }

platform::DateFormatter DateFormatterHelper::dateFormatterWithFormat(const std::string& format) {
  return platform::DateFormatter(format);
}

platform::DateFormatter DateFormatterHelper::defaultDateFormatter() {
  return platform::DateFormatter("yyyy-MM-dd HH:mm:ss");
}

}  // namespace vorn
