#pragma once

#include "net/NetRestDoBaseModel.h"
#include "platform/core/Value.h"

namespace vorn {

// How long trade-password entry stays locked after too many wrong attempts
// (zamet.security.locktime.get): lockTime in seconds, empty (read as 0) when the reply holds no
// number. Main run loop only.
class NetTradePassWordSetLockTimeGetModel : public NetRestDoBaseModel {
 public:
  platform::Value lockTime;

  void configMutablePamas() override;
  void downFinishConfigDataWith(const platform::Value& reply) override;
  const platform::PropertyTable& propertyTable() const override;
};

}  // namespace vorn
