#pragma once

#include <optional>

#include "net/NetRestDoBaseModel.h"
#include "storefront/records/DataTCImagePathModel.h"

namespace vorn {

// The account screenshots of an order (zamet.trade.id.orderimages.get "1.0"). Main run loop only.
class NetIDGetOrderImagesModel : public NetRestDoBaseModel {
 public:
  platform::Value ErrorMessage;
  platform::Value IsSucceed;
  platform::Value OrderImages;
  // Built when IsSucceed is 1; none otherwise.
  std::optional<DataTCImagePathModel::List> OrderIDImages;

  // {"OrderId": id}; no key for an absent id.
  static platform::Value getOrderImagesParamterWithOrderId(const platform::Value& orderId);

  void configMutablePamas() override;
  void downFinishConfigDataWith(const platform::Value& reply) override;
  const platform::PropertyTable& propertyTable() const override;
};

}  // namespace vorn
