#pragma once

#include "net/NetRestDoBaseModel.h"
#include "platform/core/Value.h"

namespace vorn {

// Whether the login password of a user name or phone number can be found this way
// (zamet.passport.facility.checkuser.get, {"username"}): the result in BizResult, the masked
// bound phone and the recovery ticket (SignNo) in BizResult.ResultData; each reply replaces all
// four. Main run loop only.
class NetFindPassWordModel : public NetRestDoBaseModel {
 public:
  platform::Value ResultNo;
  platform::Value ResultDescription;
  platform::Value MaskedMobile;
  platform::Value SignNo;

  void configMutablePamas() override;
  void downFinishConfigDataWith(const platform::Value& reply) override;

  const platform::PropertyTable& propertyTable() const override;
};

}  // namespace vorn
