#pragma once

#include <string>

#include "net/NetRestDoBaseModel.h"
#include "platform/core/Value.h"

namespace vorn {

// Posts the user's push subscriptions ("zamet.passport.subscription.post"). Main run loop only.
class NetUserMessageSetModel : public NetRestDoBaseModel {
 public:
  void configMutablePamas() override;

  // {"Subscription": the list of {"id", "subscribed"} as JSON text, "AppName": "buyerVorn"}
  static platform::Value getPamaDictWithMessageSets(const platform::Value& sets);
};

// The same post with the app name and the subscription text given as they are; nothing uses it.
class NetMessagePushGetModel : public NetRestDoBaseModel {
 public:
  void configMutablePamas() override;

  static platform::Value getPamaWithAppName(const std::string& AppName, const std::string& Subscription);
};

}  // namespace vorn
