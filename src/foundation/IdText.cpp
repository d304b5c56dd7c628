#include "foundation/IdText.h"

#include <charconv>
#include <system_error>

namespace vorn {

platform::Value idAsSent(const std::string& id) {
  long long number = 0;
  const char* end = id.data() + id.size();
  const auto read = std::from_chars(id.data(), end, number);
  // Only the number's own decimal form: "0101" and "-0" are texts.
  if (read.ec == std::errc() && read.ptr == end && std::to_string(number) == id) return platform::Value(number);
  return platform::Value(id);
}

}  // namespace vorn
