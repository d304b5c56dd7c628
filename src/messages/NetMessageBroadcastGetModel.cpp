#include "messages/NetMessageBroadcastGetModel.h"

#include "foundation/DateHelper.h"
#include "platform/core/Json.h"

namespace vorn {

void NetMessageBroadcastGetModel::configMutablePamas() {
  method = "zamet.appmessages.broadcast.get";
  vers = "1.0";
}

void NetMessageBroadcastGetModel::downFinishConfigDataWith(const platform::Value& reply) {
  NetRestDoBaseModel::downFinishConfigDataWith(reply);
  const platform::Value list = reply["BizResult"];
  if (!OpenAPIStatus.isNilOrNull() && OpenAPIStatus.intValue() == 0 && list.isArray()) messageList = list;
}

platform::Value NetMessageBroadcastGetModel::getRequestDictWithBeginTime(platform::Date BeginTime,
                                                                         platform::Date EndTime, long long Count) {
  return platform::Json{{"Count", Count},
                        {"BeginTime", DateHelper::timeStrForOrderTime(BeginTime)},
                        {"EndTime", DateHelper::timeStrForOrderTime(EndTime)},
                        {"AppName", "buyerVorn"}};
}

}  // namespace vorn
