#include "messages/NetMessageGetModel.h"

#include "foundation/DateHelper.h"
#include "platform/core/Json.h"

namespace vorn {

void NetMessageGetModel::configMutablePamas() {
  method = "zamet.appmessages.get";
  vers = "1.0";
}

void NetMessageGetModel::downFinishConfigDataWith(const platform::Value& reply) {
  NetRestDoBaseModel::downFinishConfigDataWith(reply);
  const platform::Value list = reply["BizResult"];
  if (list.isArray()) messageList = list;
}

platform::Value NetMessageGetModel::getRequestDictWithBeginTime(platform::Date BeginTime, platform::Date EndTime,
                                                                long long Count, const std::string& Uid) {
  return platform::Json{{"Count", Count},
                        {"UserId", Uid},
                        {"BeginTime", DateHelper::timeStrForOrderTime(BeginTime)},
                        {"EndTime", DateHelper::timeStrForOrderTime(EndTime)},
                        {"AppName", "buyerVorn"}};
}

}  // namespace vorn
