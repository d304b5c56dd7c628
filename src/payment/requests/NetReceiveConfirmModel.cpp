/*
 * Names the call that confirms receipt, marks it as changing state, and builds its parameters,
 * leaving the key out for a nil order id.
 */
#include "payment/requests/NetReceiveConfirmModel.h"

#include "platform/core/Json.h"

namespace vorn {

void NetReceiveConfirmModel::configMutablePamas() {
  method = "Zamet.trade.order.card.rcv.confirm";
  changesState = true;
  vers = "1.0";
}

platform::Value NetReceiveConfirmModel::getReceiveParaInfo(const platform::Value& orderId) {
  platform::Json params = platform::Json::object();
  if (!orderId.isNil()) params["OrderId"] = orderId.json();
  return params;
}

}  // namespace vorn
