#pragma once

#include <memory>
#include <vector>

#include "net/NetRestDoBaseModel.h"

namespace vorn {

class DataGameCategoryModel;

// The order-form description of a point-card offer (Zamet.trade.order.card.desc "1.0",
// {"bizofferId"}): BizResult's Items, each an item with ItemName, ItemTitle and ItemValue. A
// refusal (at either level) or Items null gives isExistBizDetail NO with the reply's text (the
// inner one once the reply was served), else "订单页获取失败". Main run loop only.
class NetBizDetailModel : public NetRestDoBaseModel {
 public:
  std::vector<std::shared_ptr<DataGameCategoryModel>> arrModel;
  platform::Value FeedBackResult;
  bool isExistBizDetail = false;

  void configMutablePamas() override;
  // {"bizofferId": offer id}
  static platform::Value getPointDetailWithBizId(const platform::Value& bizOfferId);
  void downFinishConfigDataWith(const platform::Value& reply) override;
  const platform::PropertyTable& propertyTable() const override;
};

}  // namespace vorn
