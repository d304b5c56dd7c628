/*
 * Requests a consignment offer by id and trading mode. The reply goes through the reader shared
 * with the guarantee request, and its three results are moved into this object.
 */
#include "storefront/detail/NetWaresDetailModel.h"

#include "platform/core/Json.h"
#include "storefront/detail/NetAssureDetailModel.h"

namespace vorn {

void NetWaresDetailModel::configMutablePamas() {
  method = "Zamet.trade.bizoffer.detail.get";
  vers = "4.0";
}

platform::Value NetWaresDetailModel::getWaresDetailParaInfo(const platform::Value& bizOfferId,
                                                            const platform::Value& serverType) const {
  platform::Json params = platform::Json::object();
  if (!bizOfferId.isNil()) params["BizOfferId"] = bizOfferId.json();
  if (!serverType.isNil()) params["ServiceType"] = serverType.json();
  return params;
}

void NetWaresDetailModel::downFinishConfigDataWith(const platform::Value& reply) {
  // Kept whatever the outcome, so the raw status can still be read after a failure.
  OpenAPIStatus = reply["Status"];
  auto reading = detail_reading::readOfferReply(reply);
  commodityModel = std::move(reading.model);
  isExistDetail = reading.exists;
  FeedBackResult = std::move(reading.feedBack);
}

}  // namespace vorn
