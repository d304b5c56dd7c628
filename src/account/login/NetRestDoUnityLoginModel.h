#pragma once

#include <optional>
#include <string>

#include "net/NetRestDoBaseModel.h"
#include "platform/core/Value.h"

namespace vorn {

// The sign-in with a QQ, WeChat or Weibo account (zamet.passport.facility.3rdpartysignin): the
// service's proof and its category word. Main run loop only.
class NetRestDoUnityLoginModel : public NetRestDoBaseModel {
 public:
  platform::Value ResultNo;
  platform::Value ResultDescription;
  platform::Value SignNo;
  platform::Value Ticket;
  platform::Value PartnerID;
  platform::Value PartnerName;
  platform::Value PartnerProvider;

  void configMutablePamas() override;
  // {"AuthCode", "ThirdPartyOpenId", "ThirdPartyAccessToken", "Category", "FacilityName",
  // "FacilityId"}; a key whose value is absent is left out ("FacilityId" when the device id is
  // not set).
  static platform::Value getUnityLoginParamterAuthCode(const std::optional<std::string>& AuthCode,
                                                       const std::optional<std::string>& OpenId,
                                                       const std::optional<std::string>& AccessToken,
                                                       const std::optional<std::string>& Category);

  const platform::PropertyTable& propertyTable() const override;
};

}  // namespace vorn
