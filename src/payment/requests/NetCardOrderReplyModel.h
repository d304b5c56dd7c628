#pragma once

#include "net/NetRestDoBaseModel.h"

namespace vorn {

// What the card-order requests read from BizResult beside the base's Status, by the base's
// mapping alone. Main run loop only.
class NetCardOrderReplyModel : public NetRestDoBaseModel {
 public:
  platform::Value AdditionalInfo;
  platform::Value FeedBackResult;
  platform::Value Key;
  platform::Value ServiceType;

  const platform::PropertyTable& propertyTable() const override;
};

}  // namespace vorn
