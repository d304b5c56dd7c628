/*
 * Names the order centre's detail method and builds its parameters; both ids are sent as given,
 * even when empty.
 */
#include "order/follow/requests/NetOrderCenterDetail.h"

#include "platform/core/Json.h"

namespace vorn {

platform::Value NetOrderCenterDetail::getPamaDictWithUid(const std::string& userId, const std::string& orderId) {
  return platform::Json{{"UserId", userId}, {"OrderId", orderId}};
}

void NetOrderCenterDetail::configMutablePamas() {
  method = "zamet.ordercenter.detail.get";
  vers = "1.0";
}

}  // namespace vorn
