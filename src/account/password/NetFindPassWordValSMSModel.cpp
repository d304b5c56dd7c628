/*
 * Names the service method that checks a recovery code, packs the ticket and the code as its
 * parameters, and reads back a bare result through the shared property table.
 */
#include "account/password/NetFindPassWordValSMSModel.h"

#include "account/password/ResultReply.h"
#include "platform/core/Json.h"

namespace vorn {

void NetFindPassWordValSMSModel::configMutablePamas() {
  method = "zamet.passport.facility.findpwd.validatesms";
  vers = "1.0";
  feild = "";
}

platform::Value NetFindPassWordValSMSModel::getPamaInfoWithToken(const std::string& token, const std::string& code) {
  return platform::Json{{"Token", token}, {"Code", code}};
}

const platform::PropertyTable& NetFindPassWordValSMSModel::propertyTable() const {
  return resultPropertyTable<NetFindPassWordValSMSModel>();
}

}  // namespace vorn
