#pragma once

#include "payment/requests/NetCardOrderReplyModel.h"

namespace vorn {

// The buyer confirms receipt of the card secrets of an order
// (Zamet.trade.order.card.rcv.confirm); BizResult's Status 0 means confirmed. Main run loop
// only.
class NetReceiveConfirmModel : public NetCardOrderReplyModel {
 public:
  void configMutablePamas() override;
  // {"OrderId"}, as given.
  static platform::Value getReceiveParaInfo(const platform::Value& orderId);
};

}  // namespace vorn
