#pragma once

#include <string>

#include "net/NetRestDoBaseModel.h"
#include "platform/core/Value.h"

namespace vorn {

// Unbinds the device's push token from the user on the server ("zamet.passport.unbind.app.post"),
// so that the user's pushes no longer reach this device. Main run loop only.
class NetRemoteNotificationUnbindModel : public NetRestDoBaseModel {
 public:
  void configMutablePamas() override;

  // {"DeviceToken", "DeviceType": 0, "AppName": "buyerVorn", "AppVersion": "0"}; the user id is
  // not sent.
  static platform::Value getPamaDictWithUid(const std::string& uid, const std::string& Token);
};

}  // namespace vorn
