#pragma once

#include <string>

#include "net/NetRestDoBaseModel.h"
#include "platform/core/Value.h"

namespace vorn {

// Binds the device's push token to the logged-in user on the server ("zamet.passport.bind.post"),
// so that the user's pushes reach this device. Main run loop only.
class NetRemoteNotificationPostModel : public NetRestDoBaseModel {
 public:
  void configMutablePamas() override;

  // {"DeviceToken", "IsBind", "DeviceType": 0, "AppName": "buyerVorn", "AppVersion": "0"}; the
  // user id is not sent (the user is the token's).
  static platform::Value getPamaDictWithUid(const std::string& uid, const std::string& Token, bool isBind);
};

}  // namespace vorn
