#pragma once

#include "platform/core/Text.h"

namespace ui {

// A range of text in UTF-16 code units, as the platform's text ranges count; the same type as
// the core text helpers use.
using Range = platform::text::Range;

}  // namespace ui
