#pragma once

#include <string>

#include "platform/core/Value.h"

namespace vorn {

// Identifiers are texts in the app. Where a request or a digested content has always carried an
// id as a JSON number, an id that is a plain whole number ("101") still goes as that number, and
// any other ("0101", "G101", one past the 64-bit range) as its text: what is sent or digested for
// the ids that were numbers stays the same, and no id is ever cut. Plain function; any thread.
platform::Value idAsSent(const std::string& id);

}  // namespace vorn
