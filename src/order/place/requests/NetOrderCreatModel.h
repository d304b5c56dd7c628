#pragma once

#include <memory>

#include "net/NetRestDoBaseModel.h"

namespace vorn {

class DataPayModel;
class OrderConfigModel;

// The three order creation requests, one per trading mode. Each builds its parameters from the
// order record; a nil value leaves its key out, an empty text is sent empty. Main run loop only.

// Guarantee trade: zamet.trade.order.create "1.0".
class NetOrderCreatModel : public NetRestDoBaseModel {
 public:
  platform::Value IsSucceed;
  platform::Value ErrorMessage;
  platform::Value OrderId;
  platform::Value Key;

  void configMutablePamas() override;
  static platform::Value getParaInfoWithModel(const std::shared_ptr<OrderConfigModel>& model);
  const platform::PropertyTable& propertyTable() const override;
};

// Consignment: Zamet.trade.order.gold.post "2.0"; the buyer is known by the token alone.
class NetGoldOrderPostModel : public NetRestDoBaseModel {
 public:
  bool isPostOK = false;
  std::shared_ptr<DataPayModel> model;
  platform::Value ErrMessage;

  void configMutablePamas() override;
  static platform::Value getParaInfoWithModel(const std::shared_ptr<OrderConfigModel>& model);
  void downFinishConfigDataWith(const platform::Value& reply) override;
  const platform::PropertyTable& propertyTable() const override;
};

// Account trade: zamet.trade.id.order.create "1.0", with the chosen value-added services.
class NetIDOrderCreatModel : public NetRestDoBaseModel {
 public:
  platform::Value IsSucceed;
  platform::Value ErrorMessage;
  platform::Value OrderId;
  platform::Value ServiceType;

  void configMutablePamas() override;
  static platform::Value getParaInfoWithModel(const std::shared_ptr<OrderConfigModel>& model);
  const platform::PropertyTable& propertyTable() const override;
};

}  // namespace vorn
