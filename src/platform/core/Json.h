#pragma once

// The full JSON library for app code that builds or reads JSON values. Platform headers use
// only nlohmann/json_fwd.hpp; include this in .cpp files (never from a platform header).

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

using Json = nlohmann::json;

// Parses JSON text without throwing: none when the text is not JSON, or nests arrays and
// objects more than 512 deep (no reply or file of the app comes near; deeper is hostile).
std::optional<Json> parseJson(std::string_view text);

// JSON text of a value, never throwing: invalid UTF-8 inside texts becomes U+FFFD. Keys come
// out sorted (objects are ordered maps), so the text is the same for the same value.
// `indent` < 0 gives the compact form.
std::string jsonText(const Json& value, int indent = -1);

}  // namespace platform
