#pragma once

#include "net/NetRestDoBaseModel.h"
#include "platform/core/Date.h"
#include "platform/core/Value.h"

namespace vorn {

// The poll of the broadcast messages for everybody ("zamet.appmessages.broadcast.get"): the
// broadcasts stamped between two times. Needs no login. Main run loop only.
class NetMessageBroadcastGetModel : public NetRestDoBaseModel {
 public:
  // The reply's broadcasts (a list of dictionaries) after a reply with Status 0 that brought a list.
  platform::Value messageList;

  void configMutablePamas() override;
  void downFinishConfigDataWith(const platform::Value& reply) override;

  // {"Count", "BeginTime", "EndTime", "AppName": "buyerVorn"}, the times as the personal poll
  // writes them.
  static platform::Value getRequestDictWithBeginTime(platform::Date BeginTime, platform::Date EndTime, long long Count);
};

}  // namespace vorn
