/*
 * Asks for the user's push subscriptions with only the app name as parameter and keeps the reply's
 * BizResult whatever its shape or status.
 */
#include "messages/NetUserMessageRssModel.h"

#include "platform/core/Json.h"

namespace vorn {

void NetUserMessageRssModel::configMutablePamas() {
  method = "zamet.passport.subscription.get";
  vers = "1.0";
}

void NetUserMessageRssModel::downFinishConfigDataWith(const platform::Value& reply) {
  NetRestDoBaseModel::downFinishConfigDataWith(reply);
  resultDic = reply["BizResult"];
}

platform::Value NetUserMessageRssModel::getPamaDict() { return platform::Json{{"AppName", "buyerVorn"}}; }

}  // namespace vorn
