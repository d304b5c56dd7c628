#pragma once

#include <memory>
#include <vector>

#include "net/NetRestDoBaseModel.h"

namespace vorn {

class DataRechargeTypeModel;

// The recharge methods of a point-card face value (zamet.trade.order.card.fast2.get "1.0",
// {"gm", "ga" "", "subCateId"}), in the reply's order, each labelled "客服快充"
// ("ConsignmentPrice") or "自动卡密" ("CryptoPrice"); another type stays without a label.
// Without methods: "暂无该面值下充值方式", or the reply's text, else "充值方式获取失败".
// Main run loop only.
class NetRechargeTypeModel : public NetRestDoBaseModel {
 public:
  std::vector<std::shared_ptr<DataRechargeTypeModel>> dataType;
  platform::Value FeedBackResult;
  bool isExistRechargeType = false;

  void configMutablePamas() override;
  static platform::Value netRechargeTypeParaInfo(const platform::Value& gameId, const platform::Value& subCateId);
  void downFinishConfigDataWith(const platform::Value& reply) override;
  const platform::PropertyTable& propertyTable() const override;

  // The label of a method type (its text form): "客服快充", "自动卡密", or none.
  static platform::Value rechargeTypeNameOf(const platform::Value& type);
};

}  // namespace vorn
