#pragma once

#include "net/NetRestDoBaseModel.h"
#include "platform/core/Value.h"

namespace vorn {

// The logged-in user's push subscriptions ("zamet.passport.subscription.get"). Main run loop only.
class NetUserMessageRssModel : public NetRestDoBaseModel {
 public:
  NetUserMessageRssModel() { isCheckToken = true; }

  platform::Value resultDic;  // the reply's BizResult as it came: a list of {"id", "subscribed"}
  bool isCheckToken = false;

  void configMutablePamas() override;
  void downFinishConfigDataWith(const platform::Value& reply) override;

  // {"AppName": "buyerVorn"}
  static platform::Value getPamaDict();
};

}  // namespace vorn
