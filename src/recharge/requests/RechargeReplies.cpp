/*
 * Small checks and readers that let the recharge requests judge a reply and choose its message in
 * the same way.
 */
#include "recharge/requests/RechargeReplies.h"

namespace vorn::recharge_replies {

bool served(const platform::Value& reply) {
  const platform::Value status = reply["Status"];
  // A missing Status must not pass as 0, hence the separate test. {"Status": 0, "BizResult": []}
  // is served; the same reply without Status is not.
  return !reply["BizResult"].isNilOrNull() && !status.isNilOrNull() && status.intValue() == 0;
}

platform::Value textOr(const platform::Value& text, const char* fallback) {
  return text.isNilOrNull() || text.stringValue().empty() ? platform::Value(fallback) : text;
}

platform::Value feedBackOr(const platform::Value& reply, const char* fallback) {
  return textOr(reply["FeedBackResult"], fallback);
}

std::vector<std::string> textsOfKey(const platform::Value& list, const char* key) {
  std::vector<std::string> texts;
  for (std::size_t i = 0; list.isArray() && i < list.count(); ++i) {
    const platform::Value text = list[i][key];
    if (!text.isNilOrNull()) texts.push_back(text.stringValue());
  }
  return texts;
}

}  // namespace vorn::recharge_replies
