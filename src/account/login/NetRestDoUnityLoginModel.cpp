/*
 * Sends a third-party account's proof to the server and exposes the reply's fields by name. The
 * caller builds the parameters with the static method, which needs no instance, and passes them to
 * the model's load call. There is no reply handling of its own here, so filling the fields is left
 * to the base class.
 */
#include "account/login/NetRestDoUnityLoginModel.h"

#include "foundation/HandleHelp.h"
#include "session/NetCenter.h"
#include "platform/core/Json.h"

namespace vorn {

void NetRestDoUnityLoginModel::configMutablePamas() {
  method = "zamet.passport.facility.3rdpartysignin";
  // Like the password sign-in, this call is marked as changing state.
  changesState = true;
  vers = "1.0";
}

// Absent means nullopt; a string that is present but empty is still sent. A WeChat call with the
// code "abc" gives AuthCode "abc", Category "wechat" and FacilityName, plus FacilityId if the
// device id is set, and neither an open id nor a token key.
platform::Value NetRestDoUnityLoginModel::getUnityLoginParamterAuthCode(const std::optional<std::string>& AuthCode,
                                                                        const std::optional<std::string>& OpenId,
                                                                        const std::optional<std::string>& AccessToken,
                                                                        const std::optional<std::string>& Category) {
  platform::Json params = platform::Json::object();
  if (AuthCode) params["AuthCode"] = *AuthCode;
  if (OpenId) params["ThirdPartyOpenId"] = *OpenId;
  if (AccessToken) params["ThirdPartyAccessToken"] = *AccessToken;
  if (Category) params["Category"] = *Category;
  params["FacilityName"] = HandleHelp::getDeviceName();
  const std::string facilityId = NetCenter::defaultCenter()->UUID;
  if (!facilityId.empty()) params["FacilityId"] = facilityId;
  return params;
}

const platform::PropertyTable& NetRestDoUnityLoginModel::propertyTable() const {
  using M = NetRestDoUnityLoginModel;
  // Built on the first call and then shared by all instances, with the base class's entries
  // included.
  static const platform::PropertyTable table = platform::PropertyTable::of<M>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("ResultNo", &M::ResultNo)
                                                   .add("ResultDescription", &M::ResultDescription)
                                                   .add("SignNo", &M::SignNo)
                                                   .add("Ticket", &M::Ticket)
                                                   .add("PartnerID", &M::PartnerID)
                                                   .add("PartnerName", &M::PartnerName)
                                                   .add("PartnerProvider", &M::PartnerProvider);
  return table;
}

}  // namespace vorn
