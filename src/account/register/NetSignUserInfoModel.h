#pragma once

#include "net/NetRestDoBaseModel.h"
#include "platform/core/Value.h"

namespace vorn {

// A registration (zamet.passport.facility.register): version "1.0" for the registration by
// phone, "2.0" (setMethodVers) for an outside account's new account. A Status-0 reply puts its
// result (BizResult.ResultData) on the object and, for result 0, the new user's login
// (BizResult.Ticket). Main run loop only.
class NetSignUserInfoModel : public NetRestDoBaseModel {
 public:
  platform::Value ResultNo;
  platform::Value ResultDescription;
  platform::Value ResultData;
  platform::Value Ticket;
  platform::Value Token;
  platform::Value UserID;
  platform::Value UserName;
  platform::Value SignNo;

  void configMutablePamas() override;
  void setMethodVers() { vers = "2.0"; }
  void downFinishConfigDataWith(const platform::Value& reply) override;

  const platform::PropertyTable& propertyTable() const override;
};

}  // namespace vorn
