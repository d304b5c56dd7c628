/*
 * Both requests here post push subscriptions to the same server method through one shared set-up;
 * they differ only in how their parameters are built.
 */
#include "messages/NetUserMessageSetModel.h"

#include "platform/core/Json.h"

namespace vorn {

namespace {
void configSubscriptionPost(NetRestDoBaseModel& request) {
  request.method = "zamet.passport.subscription.post";
  request.vers = "1.0";
  request.changesState = true;
}
}  // namespace

void NetUserMessageSetModel::configMutablePamas() { configSubscriptionPost(*this); }

platform::Value NetUserMessageSetModel::getPamaDictWithMessageSets(const platform::Value& sets) {
  // The list travels as a text inside the dictionary, not as a nested array: one entry becomes the
  // string [{"id":1,"subscribed":true}].
  return NetMessagePushGetModel::getPamaWithAppName("buyerVorn", sets.json().dump());
}

void NetMessagePushGetModel::configMutablePamas() { configSubscriptionPost(*this); }

platform::Value NetMessagePushGetModel::getPamaWithAppName(const std::string& AppName,
                                                            const std::string& Subscription) {
  return platform::Json{{"Subscription", Subscription}, {"AppName", AppName}};
}

}  // namespace vorn
