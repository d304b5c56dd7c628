#pragma once

#include "net/NetRestDoBaseModel.h"

namespace vorn {

// The server-signed Alipay order string of an order (Zamet.lokit.pay.direct.post). The keys
// of BizResult land on the fields: InterfaceInfo is the order string, still percent-escaped.
// Main run loop only.
class NetAliPayModel : public NetRestDoBaseModel {
 public:
  platform::Value FeedBackResult;
  platform::Value InterfaceInfo;
  platform::Value Key;

  void configMutablePamas() override;
  // {"orderId", "servicetype", "moneyRequest", "channelId" (left out when there is none),
  // "validatetype" "0", "couponNo" and "SecurityInfo" empty}.
  static platform::Value getAliPayParamInfoWithOrderId(const platform::Value& orderId, const platform::Value& serviceType,
                                                       const platform::Value& payMoney,
                                                       const platform::Value& aliChannelId);

  const platform::PropertyTable& propertyTable() const override;
};

}  // namespace vorn
