#pragma once

#include "net/NetRestDoBaseModel.h"

namespace vorn {

// The quick sign-in with an SMS code (zamet.passport.facility.quicksignin "1.0"); the reply's
// "Ticket" dictionary holds the result. The least that the order form's quick login needs of
// the account subsystem's request. Main run loop only.
class NetQuickLoginValSMSNumModel : public NetRestDoBaseModel {
 public:
  platform::Value ResultNo;
  platform::Value ResultDescription;
  platform::Value UserID;
  platform::Value UserName;
  platform::Value Token;

  void configMutablePamas() override;
  // {"ValidateValue": code, "ValidationToken": token}
  static platform::Value getPamaDictWithSmsCode(const platform::Value& code, const platform::Value& token);
  void downFinishConfigDataWith(const platform::Value& reply) override;

  const platform::PropertyTable& propertyTable() const override;
};

}  // namespace vorn
