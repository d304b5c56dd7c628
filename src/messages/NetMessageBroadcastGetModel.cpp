/*
 * Builds the broadcast poll: names the server method, writes the request's dictionary, and keeps
 * the reply's list only when the reply reports success.
 */
#include "messages/NetMessageBroadcastGetModel.h"

#include "messages/records/MessageTimes.h"
#include "platform/core/Json.h"

namespace vorn {

void NetMessageBroadcastGetModel::configMutablePamas() {
  method = "zamet.appmessages.broadcast.get";
  vers = "1.0";
}

void NetMessageBroadcastGetModel::downFinishConfigDataWith(const platform::Value& reply) {
  NetRestDoBaseModel::downFinishConfigDataWith(reply);
  const platform::Value list = reply["BizResult"];
  // A missing status counts as a failure, so an absent or non-zero one, or a BizResult that is no
  // list, leaves messageList as it was.
  if (!OpenAPIStatus.isNilOrNull() && OpenAPIStatus.intValue() == 0 && list.isArray()) messageList = list;
}

platform::Value NetMessageBroadcastGetModel::getRequestDictWithBeginTime(platform::Date BeginTime,
                                                                         platform::Date EndTime, long long Count) {
  return platform::Json{{"Count", Count},
                        {"BeginTime", MessageTimes::windowText(BeginTime)},
                        {"EndTime", MessageTimes::windowText(EndTime)},
                        {"AppName", "buyerVorn"}};
}

}  // namespace vorn
