/*
 * Names the charge status request and builds its parameters from an order id.
 */
#include "payment/requests/NetChargeStatusModel.h"

#include "platform/core/Json.h"

namespace vorn {

void NetChargeStatusModel::configMutablePamas() {
  method = "zamet.vendor.charge.status.get";
  vers = "5.0";
}

platform::Value NetChargeStatusModel::getChargeStatusParaInfoWithOrderId(const platform::Value& orderId) {
  platform::Json params = platform::Json::object();
  // With a nil order id the result holds BalanceType alone, which is sent as a number.
  if (!orderId.isNil()) params["BizOrderId"] = orderId.json();
  params["BalanceType"] = 1;
  return params;
}

}  // namespace vorn
