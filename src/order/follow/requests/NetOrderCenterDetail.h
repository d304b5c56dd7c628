#pragma once

#include "net/NetRestDoBaseModel.h"

namespace vorn {

// One order of the order centre (zamet.ordercenter.detail.get "1.0"), read by the base only.
class NetOrderCenterDetail : public NetRestDoBaseModel {
 public:
  static platform::Value getPamaDictWithUid(const std::string& userId, const std::string& orderId);
  void configMutablePamas() override;
};

}  // namespace vorn
