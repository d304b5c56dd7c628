/*
 * Small helpers for the score requests: who is asking, whether the reply succeeded, and which text
 * to show if not.
 */
#include "me/requests/ScoreRequests.h"

#include "net/records/LoginUser.h"
#include "session/NetCenter.h"
#include "platform/core/Json.h"

namespace vorn::score_detail {

std::string currentUserId() {
  auto user = NetCenter::defaultCenter()->loginUser();
  return user ? user->UserID : std::string();
}

platform::Value userParameters() { return platform::Json{{"UID", currentUserId()}}; }

platform::Value feedBackOr(const platform::Value& reply, const char* fallback) {
  const platform::Value text = reply["FeedBackResult"];
  // A number, null or "" is not worth showing, so each of them yields the fallback.
  if (text.isString() && !text.stringValue().empty()) return text;
  return platform::Value(fallback);
}

bool servedOk(const platform::Value& reply) {
  const platform::Value status = reply["Status"];
  // A Status sent as the text "0" does not pass.
  return status.isNumber() && status.intValue() == 0;
}

}  // namespace vorn::score_detail
