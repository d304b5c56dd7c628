#pragma once

#include <memory>

#include "net/NetRestDoBaseModel.h"
#include "storefront/records/DataCommodityDetailModel.h"

namespace vorn {

// The detail of a guarantee-trade offer (zamet.trade.db.bizoffer.get). After any reply
// `commodityModel` is a new record: filled from BizResult when the reply carried an offer
// (isExistDetail), else empty with the reason in FeedBackResult. Main run loop only.
class NetAssureDetailModel : public NetRestDoBaseModel {
 public:
  bool isExistDetail = false;
  platform::Value FeedBackResult;
  std::shared_ptr<DataCommodityDetailModel> commodityModel;

  void configMutablePamas() override;
  // {"BizOfferId": offer id}
  platform::Value getDBParaInfoWithBiz(const platform::Value& bizOfferId) const;
  void downFinishConfigDataWith(const platform::Value& reply) override;
};

// How the guarantee and consignment requests read their reply; not for other callers.
namespace detail_reading {
struct OfferReading {
  bool exists = false;
  platform::Value feedBack;
  std::shared_ptr<DataCommodityDetailModel> model;
};
OfferReading readOfferReply(const platform::Value& reply);
}  // namespace detail_reading

}  // namespace vorn
