/*
 * Prepares the request for a login code in two shapes: a first send carries the number and the
 * facility's identity, a resend carries the token of the earlier send. Only the first shape stores
 * the number in the model.
 */
#include "order/place/quicklogin/NetQuickLoginSendSMSModel.h"

#include <nlohmann/json.hpp>

#include "foundation/HandleHelp.h"

namespace vorn {

void NetQuickLoginSendSMSModel::configMutablePamas() {
  method = "zamet.passport.facility.quicklogonsendsms.post";
  vers = "1.0";
}

platform::Value NetQuickLoginSendSMSModel::getPamaDictWithMobileNum(const platform::Value& mobile, bool IsResend,
                                                                   const platform::Value& token) {
  nlohmann::json params = nlohmann::json::object();
  params["ReSend"] = IsResend;
  // A resend returns before `mobile` is read, so a number passed with it is neither sent nor
  // stored.
  if (IsResend) {
    if (!token.isNil()) params["ValidationToken"] = token.json();
    return params;
  }
  // A nil number leaves the key out of the request, yet mobilePhone below is still overwritten
  // with nil.
  if (!mobile.isNil()) params["Mobile"] = mobile.json();
  params["FacilityId"] = HandleHelp::getUUID();
  params["FacilityName"] = HandleHelp::encodeBase64(HandleHelp::getDeviceName());
  mobilePhone = mobile;
  return params;
}

const platform::PropertyTable& NetQuickLoginSendSMSModel::propertyTable() const {
  // Built once, on the first call, and shared by all instances.
  static const platform::PropertyTable table = platform::PropertyTable::of<NetQuickLoginSendSMSModel>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("ResultNo", &NetQuickLoginSendSMSModel::ResultNo)
                                                   .add("ResultDescription", &NetQuickLoginSendSMSModel::ResultDescription)
                                                   .add("Token", &NetQuickLoginSendSMSModel::Token)
                                                   .add("mobilePhone", &NetQuickLoginSendSMSModel::mobilePhone);
  return table;
}

}  // namespace vorn
