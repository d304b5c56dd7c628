#pragma once

#include "net/NetRestDoBaseModel.h"
#include "platform/core/Value.h"

namespace vorn {

// The phone check of a held-back login (zamet.passport.facility.validatemobile), {"mobile",
// "token": the sign-in ticket, "checkMobileUnique": 1 on the first try, 0 to go on although the
// number is bound elsewhere}. Result 8 says the number is bound already; MobileNotUnique whether
// to several accounts. Main run loop only.
class NetRestDoLoginSMSModel : public NetRestDoBaseModel {
 public:
  platform::Value ResultNo;
  platform::Value ResultDescription;
  platform::Value ResultData;
  platform::Value MobileNotUnique;
  platform::Value UsedBy;

  void configMutablePamas() override;
  void downFinishConfigDataWith(const platform::Value& reply) override;
  const platform::PropertyTable& propertyTable() const override;
};

}  // namespace vorn
