#pragma once

#include "net/NetRestDoBaseModel.h"
#include "platform/core/Value.h"

namespace vorn {

// The password sign-in (zamet.passport.facility.signin). A Status-0 reply puts its result
// (BizResult.ResultData) on the object and, for result 0, the logged-in user (BizResult.Ticket).
// Main run loop only.
class NetRestDoLoginModel : public NetRestDoBaseModel {
 public:
  platform::Value ResultNo;
  platform::Value ResultDescription;
  platform::Value Token;
  platform::Value UserID;
  platform::Value UserName;
  platform::Value SignNo;
  platform::Value SecurityType;
  platform::Value MaskedMobile;
  platform::Value IsQuickSignInUser;
  platform::Value HasFindPassword;
  platform::Value HasSecurityQA;
  platform::Value ResultData;
  platform::Value Ticket;
  platform::Value Validation;

  void configMutablePamas() override;
  void downFinishConfigDataWith(const platform::Value& reply) override;

  const platform::PropertyTable& propertyTable() const override;
};

}  // namespace vorn
