/*
 * Builds the personal-message poll: names the server method, writes the window and the user's id
 * into the request, and takes the list out of the reply.
 */
#include "messages/NetMessageGetModel.h"

#include "messages/records/MessageTimes.h"
#include "platform/core/Json.h"

namespace vorn {

void NetMessageGetModel::configMutablePamas() {
  method = "zamet.appmessages.get";
  vers = "1.0";
}

void NetMessageGetModel::downFinishConfigDataWith(const platform::Value& reply) {
  NetRestDoBaseModel::downFinishConfigDataWith(reply);
  const platform::Value list = reply["BizResult"];
  // Only the shape decides here, no status is tested: a BizResult that is no list leaves
  // messageList untouched, not emptied.
  if (list.isArray()) messageList = list;
}

platform::Value NetMessageGetModel::getRequestDictWithBeginTime(platform::Date BeginTime, platform::Date EndTime,
                                                                long long Count, const std::string& Uid) {
  return platform::Json{{"Count", Count},
                        {"UserId", Uid},
                        {"BeginTime", MessageTimes::windowText(BeginTime)},
                        {"EndTime", MessageTimes::windowText(EndTime)},
                        {"AppName", "buyerVorn"}};
}

}  // namespace vorn
