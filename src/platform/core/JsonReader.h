#pragma once

// The one JSON reader of the platform, for .cpp files only (it pulls in the full JSON library).
// JsonDocument::read reads by the same rules into a flat document.

#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

// Builds a JSON value from text in one pass, keeping what the JSON library's own parser accepts
// and builds (strict RFC 8259: UTF-8 checked, a leading byte order mark skipped, the last of
// repeated keys kept, no comments), about three times faster: a reply is decoded on the main
// thread. Nesting deeper than kMaxJsonDepth is refused: copying, printing and freeing a value
// recurse once per level, so a deeper one from outside could exhaust the stack. With
// `keepLongIntegers`, an integer too long for 64 bits is kept as the text of its digits (read as
// a double it would lose them).
class BoundedJsonReader {
 public:
  static constexpr int kMaxJsonDepth = 512;

  // Parses the whole text; false when it is not one JSON value or nests too deep (`result` is
  // then unspecified).
  static bool read(std::string_view text, nlohmann::json& result, bool keepLongIntegers);
};

}  // namespace platform
