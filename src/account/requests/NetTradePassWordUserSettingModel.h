#pragma once

#include "net/NetRestDoBaseModel.h"
#include "platform/core/Value.h"

namespace vorn {

// Whether the user has a trade password (zamet.security.issetpasswordforappbasic.get): BizResult
// is read as a boolean. Main run loop only.
class NetTradePassWordUserSettingModel : public NetRestDoBaseModel {
 public:
  platform::Value BizResult;
  platform::Value FeedBackResult;
  platform::Value Key;

  void configMutablePamas() override;
  void downFinishConfigDataWith(const platform::Value& reply) override;
  const platform::PropertyTable& propertyTable() const override;
};

}  // namespace vorn
