#pragma once

#include <memory>

#include "net/NetRestDoBaseModel.h"
#include "storefront/records/DataCommodityDetailModel.h"

namespace vorn {

// The detail of a consignment offer (Zamet.trade.bizoffer.detail.get, version 4.0), read as
// the guarantee detail is. Main run loop only.
class NetWaresDetailModel : public NetRestDoBaseModel {
 public:
  bool isExistDetail = false;
  platform::Value FeedBackResult;
  std::shared_ptr<DataCommodityDetailModel> commodityModel;

  void configMutablePamas() override;
  // {"BizOfferId": offer id, "ServiceType": trading mode}
  platform::Value getWaresDetailParaInfo(const platform::Value& bizOfferId, const platform::Value& serverType) const;
  void downFinishConfigDataWith(const platform::Value& reply) override;
};

}  // namespace vorn
