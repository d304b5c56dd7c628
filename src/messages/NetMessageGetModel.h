#pragma once

#include <string>

#include "net/NetRestDoBaseModel.h"
#include "platform/core/Date.h"
#include "platform/core/Value.h"

namespace vorn {

// The poll of the logged-in user's personal messages ("zamet.appmessages.get"): the messages
// stamped between two times. Run by the session centre with the user's token. Main run loop only.
class NetMessageGetModel : public NetRestDoBaseModel {
 public:
  // The reply's messages (a list of dictionaries) once a reply brought a list; otherwise it keeps
  // what it held (nil on a new request).
  platform::Value messageList;

  void configMutablePamas() override;
  void downFinishConfigDataWith(const platform::Value& reply) override;

  // {"Count", "UserId", "BeginTime", "EndTime", "AppName": "buyerVorn"}, the times written as the
  // server reads them ("yyyy/MM/dd'T'HH:mm:ss", the device's time zone).
  static platform::Value getRequestDictWithBeginTime(platform::Date BeginTime, platform::Date EndTime, long long Count,
                                                     const std::string& Uid);
};

}  // namespace vorn
