/*
 * Fills in the fixed fields of the unbind request and builds its parameters, where only the token
 * varies and no IsBind entry is sent.
 */
#include "session/NetRemoteNotificationUnbindModel.h"

#include "platform/core/Json.h"

namespace vorn {

void NetRemoteNotificationUnbindModel::configMutablePamas() {
  method = "zamet.passport.unbind.app.post";
  changesState = true;
  vers = "1.0";
}

platform::Value NetRemoteNotificationUnbindModel::getPamaDictWithUid(const std::string& uid, const std::string& Token) {
  return platform::Json{{"DeviceToken", Token}, {"DeviceType", 0}, {"AppName", "buyerVorn"}, {"AppVersion", "0"}};
}

}  // namespace vorn
