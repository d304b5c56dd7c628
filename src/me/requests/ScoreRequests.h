#pragma once

#include <string>

#include "platform/core/Value.h"

namespace vorn::score_detail {

// {"UID": the logged-in user's id ("" without one)}: the parameters the score requests share.
platform::Value userParameters();
// The logged-in user's id, "" without one.
std::string currentUserId();
// The reply's top-level FeedBackResult when it is a non-empty text, else `fallback`.
platform::Value feedBackOr(const platform::Value& reply, const char* fallback);
// Whether the reply's Status is the number 0.
bool servedOk(const platform::Value& reply);

}  // namespace vorn::score_detail
