#pragma once

#include <string>

#include "net/NetRestDoBaseModel.h"
#include "platform/core/Value.h"

namespace vorn {

// Sends or re-sends the code of the SMS quick login
// (zamet.passport.facility.quicklogonsendsms.post); the reply's Token is the SMS token the login
// sends with the code. Also used by the order form's quick login. Main run loop only.
class NetQuickLoginSendSMSModel : public NetRestDoBaseModel {
 public:
  platform::Value ResultNo;
  platform::Value ResultDescription;
  platform::Value Token;
  // The number of the last first-send parameters this object built.
  std::string mobilePhone;

  void configMutablePamas() override;
  // A first send: {"ReSend": false, "Mobile", "FacilityId": a new UUID, "FacilityName"}, and
  // mobilePhone := the number. A resend: {"ValidationToken": the token, "ReSend": true}.
  platform::Value getPamaDictWithMobileNum(const std::string& mobileNum, bool IsResend, const std::string& Token);

  const platform::PropertyTable& propertyTable() const override;
};

}  // namespace vorn
