#pragma once

#include "net/NetRestDoBaseModel.h"

namespace vorn {

// Asks the server to send a quick-login SMS code (zamet.passport.facility.quicklogonsendsms.post
// "1.0"). The least that the order form's quick login needs of the account subsystem's request.
// Main run loop only.
class NetQuickLoginSendSMSModel : public NetRestDoBaseModel {
 public:
  platform::Value ResultNo;
  platform::Value ResultDescription;
  platform::Value Token;
  platform::Value mobilePhone;

  void configMutablePamas() override;
  // A first send: {"ReSend": false, "Mobile", "FacilityId", "FacilityName" (Base64)}, and
  // mobilePhone = the number; a resend: {"ReSend": true, "ValidationToken"}.
  platform::Value getPamaDictWithMobileNum(const platform::Value& mobile, bool IsResend, const platform::Value& token);

  const platform::PropertyTable& propertyTable() const override;
};

}  // namespace vorn
