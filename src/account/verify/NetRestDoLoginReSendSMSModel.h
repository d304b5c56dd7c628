#pragma once

#include "net/NetRestDoBaseModel.h"
#include "platform/core/Value.h"

namespace vorn {

// Sends the code of a held-back login again (zamet.passport.facility.resendvalidatemobile),
// {"token": the sign-in ticket}; the ticket is also the user token. Main run loop only.
class NetRestDoLoginReSendSMSModel : public NetRestDoBaseModel {
 public:
  platform::Value ResultNo;
  platform::Value ResultDescription;

  void configMutablePamas() override;
  const platform::PropertyTable& propertyTable() const override;
};

}  // namespace vorn
