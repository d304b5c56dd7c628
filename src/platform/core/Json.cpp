/*
 * Reads through BoundedJsonReader and writes through the library's dump().
 */
#include "platform/core/Json.h"

#include "platform/core/JsonReader.h"

namespace platform {

std::optional<Json> parseJson(std::string_view text) {
  Json j;
  if (!BoundedJsonReader::read(text, j, false)) return std::nullopt;
  return j;
}

std::string jsonText(const Json& value, int indent) {
  // The library's default handler, strict, would throw on invalid UTF-8.
  return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

}  // namespace platform
