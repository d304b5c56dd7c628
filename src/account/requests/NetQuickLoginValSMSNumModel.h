#pragma once

#include <string>

#include "net/NetRestDoBaseModel.h"
#include "platform/core/Value.h"

namespace vorn {

// The SMS quick login itself (zamet.passport.facility.quicksignin): the typed code and the SMS
// token; result 0 brings the logged-in user (BizResult.Ticket). Also used by the order form's
// quick login. Main run loop only.
class NetQuickLoginValSMSNumModel : public NetRestDoBaseModel {
 public:
  platform::Value ResultNo;
  platform::Value ResultDescription;
  platform::Value UserID;
  platform::Value UserName;
  platform::Value Token;
  platform::Value SignNo;
  platform::Value ResultData;

  void configMutablePamas() override;
  // {"ValidateValue": the code, "ValidationToken": the token}
  static platform::Value getPamaDictWithSmsCode(const std::string& smsCode, const std::string& Token);
  void downFinishConfigDataWith(const platform::Value& reply) override;

  const platform::PropertyTable& propertyTable() const override;
};

}  // namespace vorn
