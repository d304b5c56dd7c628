/*
 * Names the service method that resets a password, marks it as changing state, and packs its
 * parameters; the reply is a bare result.
 */
#include "account/password/NetFindRestPassWordModel.h"

#include "account/password/ResultReply.h"
#include "platform/core/Json.h"

namespace vorn {

void NetFindRestPassWordModel::configMutablePamas() {
  method = "zamet.passport.facility.resetpwd.post";
  changesState = true;
  vers = "1.0";
  feild = "";
}

// The password goes in as given, so the caller must have encoded it already.
platform::Value NetFindRestPassWordModel::getPamaInfoToken(const std::string& token, const std::string& password,
                                                           const std::string& clientIp) {
  return platform::Json{{"Token", token}, {"Password", password}, {"ClientIP", clientIp}};
}

const platform::PropertyTable& NetFindRestPassWordModel::propertyTable() const {
  return resultPropertyTable<NetFindRestPassWordModel>();
}

}  // namespace vorn
