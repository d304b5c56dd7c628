#pragma once

#include <string>
#include <vector>

#include "platform/core/Value.h"

namespace vorn::recharge_replies {

// What the recharge requests' reply readings share. Main run loop only.

// The reply was served: a BizResult that is not null, and Status 0.
bool served(const platform::Value& reply);
// The reply's top-level FeedBackResult, or `fallback` when it is absent or empty.
platform::Value feedBackOr(const platform::Value& reply, const char* fallback);
// The same for a value already taken from the reply.
platform::Value textOr(const platform::Value& text, const char* fallback);
// The text of one key of each element of an array, in order (elements without it are passed
// over; a number becomes its decimal text).
std::vector<std::string> textsOfKey(const platform::Value& list, const char* key);

}  // namespace vorn::recharge_replies
