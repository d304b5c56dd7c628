#pragma once

// The JSON value's name for headers: platform::Json (as platform/core/Json.h names it) declared
// without the JSON library, which only .cpp files bring in.

#include <nlohmann/json_fwd.hpp>

namespace platform {

using Json = nlohmann::json;

}  // namespace platform
