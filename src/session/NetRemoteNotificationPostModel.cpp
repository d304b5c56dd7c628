/*
 * Fills in the fixed fields of the bind request and builds its parameter dictionary, in which only
 * the token and the IsBind flag change from call to call.
 */
#include "session/NetRemoteNotificationPostModel.h"

#include "platform/core/Json.h"

namespace vorn {

void NetRemoteNotificationPostModel::configMutablePamas() {
  method = "zamet.passport.bind.post";
  changesState = true;
  vers = "1.0";
}

platform::Value NetRemoteNotificationPostModel::getPamaDictWithUid(const std::string& uid, const std::string& Token,
                                                                   bool isBind) {
  return platform::Json{
      {"DeviceToken", Token}, {"IsBind", isBind}, {"DeviceType", 0}, {"AppName", "buyerVorn"}, {"AppVersion", "0"}};
}

}  // namespace vorn
