/*
 * Describes the request that sends a quick login code and builds its parameters in two forms, one
 * for a first send and one for a resend. The property table ties the reply's keys to the fields.
 */
#include "account/requests/NetQuickLoginSendSMSModel.h"

#include "foundation/HandleHelp.h"
#include "platform/core/Json.h"

namespace vorn {

void NetQuickLoginSendSMSModel::configMutablePamas() {
  method = "zamet.passport.facility.quicklogonsendsms.post";
  changesState = true;
  vers = "1.0";
}

platform::Value NetQuickLoginSendSMSModel::getPamaDictWithMobileNum(const std::string& mobileNum, bool IsResend,
                                                                    const std::string& token) {
  // A resend is identified by the token alone: mobileNum is ignored, and mobilePhone keeps the
  // number of the first send made with this object.
  if (IsResend) return platform::Json{{"ValidationToken", token}, {"ReSend", true}};
  mobilePhone = mobileNum;
  return platform::Json{{"ReSend", false},
                        {"Mobile", mobileNum},
                        {"FacilityId", HandleHelp::getUUID()},
                        {"FacilityName", HandleHelp::getDeviceName()}};
}

const platform::PropertyTable& NetQuickLoginSendSMSModel::propertyTable() const {
  using M = NetQuickLoginSendSMSModel;
  // Built on the first call and shared by all objects of the class; it starts from the base
  // class's entries.
  static const platform::PropertyTable table = platform::PropertyTable::of<M>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("ResultNo", &M::ResultNo)
                                                   .add("ResultDescription", &M::ResultDescription)
                                                   .add("Token", &M::Token)
                                                   .add("mobilePhone", &M::mobilePhone);
  return table;
}

}  // namespace vorn
