#pragma once

#include "payment/requests/NetCardOrderReplyModel.h"

namespace vorn {

// The password of one delivered card of a paid order (zamet.trade.order.card.secret.get):
// BizResult's Status 0 puts it in FeedBackResult. Main run loop only.
class NetCardSecretInfoModel : public NetCardOrderReplyModel {
 public:
  void configMutablePamas() override;
  // {"OrderId", "CardId"}, as given.
  static platform::Value getCardSecretParaInfo(const platform::Value& orderId, const platform::Value& cardId);
};

}  // namespace vorn
