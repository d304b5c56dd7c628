/*
 * Names the order centre's search method and builds its parameters.
 */
#include "order/follow/requests/NetOrderCenterSearchModel.h"

#include "platform/core/Json.h"

namespace vorn {

platform::Value NetOrderCenterSearchModel::getPamaDictWithUid(const std::string& userId, long long orderStatus,
                                                              long long count, const platform::Value& dateTime) {
  // DateTime goes in without a check for nil, so its key is present in each request; status and
  // count are sent as numbers, not as text.
  return platform::Json{
      {"UserId", userId}, {"OrderStatusEnum", orderStatus}, {"Count", count}, {"DateTime", dateTime.json()}};
}

void NetOrderCenterSearchModel::configMutablePamas() {
  method = "zamet.ordercenter.search.get";
  vers = "1.0";
}

}  // namespace vorn
