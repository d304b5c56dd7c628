#pragma once

#include "net/NetRestDoBaseModel.h"
#include "platform/core/Value.h"

namespace vorn {

// Confirms a held-back login with the code sent to the bound phone
// (zamet.passport.facility.validate), {"token": the sign-in ticket, "code"}. Result 0 brings the
// logged-in user (Token, UserID, UserName from BizResult.Ticket). Main run loop only.
class NetRestDoValDeviceModel : public NetRestDoBaseModel {
 public:
  platform::Value ResultNo;
  platform::Value ResultDescription;
  platform::Value Ticket;
  platform::Value Token;
  platform::Value UserID;
  platform::Value UserName;
  platform::Value SignNo;

  void configMutablePamas() override;
  void downFinishConfigDataWith(const platform::Value& reply) override;
  const platform::PropertyTable& propertyTable() const override;
};

}  // namespace vorn
