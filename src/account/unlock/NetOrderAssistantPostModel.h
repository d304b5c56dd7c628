#pragma once

#include "net/NetRestDoBaseModel.h"
#include "platform/core/Value.h"

namespace vorn {

// The seller's answer to an order-assistant message
// (zamet.security.submitsafemodereleaseinfo.post); parameters from
// UserUnlockModel::postParameterRespondType. Main run loop only.
class NetOrderAssistantPostModel : public NetRestDoBaseModel {
 public:
  platform::Value IsSucceed;
  platform::Value ErrorMessage;

  void configMutablePamas() override;
  const platform::PropertyTable& propertyTable() const override;
};

}  // namespace vorn
