#pragma once

#include <memory>
#include <vector>

#include "net/NetRestDoBaseModel.h"

namespace vorn {

class DataGameCategoryModel;
class OrderConfigModel;

// The order configuration of a consignment offer (Zamet.trade.order.gold.desc "2.0"): a list of
// items, each naming one setting (ItemName), its value and the label the buyer sees.
// Main run loop only.
class NetGoldBizDetailModel : public NetRestDoBaseModel {
 public:
  std::vector<std::shared_ptr<DataGameCategoryModel>> arrModel;
  bool isExistBizDetail = false;
  platform::Value ErrMessage;

  void configMutablePamas() override;
  // {"bizofferId": offer id}
  static platform::Value getBizDetailParaInfo(const platform::Value& bizOfferId);
  void downFinishConfigDataWith(const platform::Value& reply) override;
  // Writes a usable reply's items into the order record.
  void setOrderConfigModel(const std::shared_ptr<OrderConfigModel>& model) const;

  const platform::PropertyTable& propertyTable() const override;
};

}  // namespace vorn
