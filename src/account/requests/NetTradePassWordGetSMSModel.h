#pragma once

#include "net/NetRestDoBaseModel.h"
#include "platform/core/Value.h"

namespace vorn {

// Sends an SMS code to the user's bound phone for the trade-password checks
// (zamet.security.paypasswordsend.post); ResultNo 0 means sent. Main run loop only.
class NetTradePassWordGetSMSModel : public NetRestDoBaseModel {
 public:
  platform::Value ResultNo;
  platform::Value ResultDescription;
  platform::Value ResultObj;

  void configMutablePamas() override;
  const platform::PropertyTable& propertyTable() const override;
};

}  // namespace vorn
