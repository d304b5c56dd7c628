#pragma once

#include "net/NetRestDoBaseModel.h"
#include "platform/core/Value.h"

namespace vorn {

// Sends the recovery code to the bound phone (zamet.passport.facility.findpwd.sendsms,
// {"Token"}). Main run loop only.
class NetFindPwdSendSms : public NetRestDoBaseModel {
 public:
  platform::Value ResultNo;
  platform::Value ResultDescription;

  void configMutablePamas() override;
  const platform::PropertyTable& propertyTable() const override;
};

}  // namespace vorn
