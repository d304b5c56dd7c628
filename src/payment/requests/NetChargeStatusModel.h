#pragma once

#include "net/NetRestDoBaseModel.h"

namespace vorn {

// The charge status of a vendor order (zamet.vendor.charge.status.get 5.0); it keeps no
// reply field, and nothing sends it. Main run loop only.
class NetChargeStatusModel : public NetRestDoBaseModel {
 public:
  void configMutablePamas() override;
  // {"BizOrderId": the order id, "BalanceType": 1}.
  static platform::Value getChargeStatusParaInfoWithOrderId(const platform::Value& orderId);
  void downFinishConfigDataWith(const platform::Value& reply) override {}
};

}  // namespace vorn
