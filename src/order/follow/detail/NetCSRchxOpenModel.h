#pragma once

#include "net/NetRestDoBaseModel.h"

namespace vorn {

// How an order's customer service is reached (zamet.trade.tcrchuanxinopenconfig.get "1.0"): the
// in-app chat (IsOpen), with the order's own agent (IsOpenOneToOne, HuanXinKefuId), or QQ.
// Absent or null flags read as NO. Main run loop only.
class NetCSRchxOpenModel : public NetRestDoBaseModel {
 public:
  platform::Value HuanXinKefuId;
  bool IsOpen = false;
  bool IsOpenOneToOne = false;
  bool IsSucceed = false;
  platform::Value ErrorMessage;

  // {"OrderId": id}; no key for an absent id.
  static platform::Value getParaInfoWithOrderId(const platform::Value& orderId);

  void configMutablePamas() override;
  const platform::PropertyTable& propertyTable() const override;
};

}  // namespace vorn
