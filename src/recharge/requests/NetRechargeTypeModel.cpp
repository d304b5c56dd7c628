/*
 * Fetches the ways a chosen face value can be recharged and gives each one a label to show. The
 * parameters come from the game and face ids; the reply becomes records, which are labelled by
 * their Type before they are published in dataType. isExistRechargeType is set last and says
 * whether this reply brought any methods.
 */
#include "recharge/requests/NetRechargeTypeModel.h"

#include <nlohmann/json.hpp>

#include "recharge/records/DataRechargeTypeModel.h"
#include "foundation/records/RecordLists.h"
#include "recharge/requests/RechargeReplies.h"

namespace vorn {

using namespace recharge_replies;

void NetRechargeTypeModel::configMutablePamas() {
  method = "zamet.trade.order.card.fast2.get";
  vers = "1.0";
}

platform::Value NetRechargeTypeModel::netRechargeTypeParaInfo(const platform::Value& gameId,
                                                               const platform::Value& subCateId) {
  nlohmann::json params = nlohmann::json::object();
  if (!gameId.isNil()) params["gm"] = gameId.json();
  params["ga"] = "";
  if (!subCateId.isNil()) params["subCateId"] = subCateId.json();
  return params;
}

// The match is exact, letter case included: "CryptoPrice" gives "自动卡密", while "cryptoprice" gives
// an empty Value.
platform::Value NetRechargeTypeModel::rechargeTypeNameOf(const platform::Value& type) {
  const std::string text = type.stringValue();
  if (text == "ConsignmentPrice") return "客服快充";
  if (text == "CryptoPrice") return "自动卡密";
  return {};
}

void NetRechargeTypeModel::downFinishConfigDataWith(const platform::Value& reply) {
  OpenAPIStatus = reply["Status"];
  isExistRechargeType = false;
  if (!served(reply)) {
    FeedBackResult = feedBackOr(reply, "充值方式获取失败");
    return;
  }
  auto methods = recordsFromArray<DataRechargeTypeModel>(reply["BizResult"], NonDictionary::Skip);
  if (methods.empty()) {
    FeedBackResult = "暂无该面值下充值方式";
    return;
  }
  // Labelling comes before the move below, which gives the list away and leaves nothing here to
  // walk. Inside the loop `method` is a record and hides the member that holds the request's name.
  for (const auto& method : methods) method->rechargeTypeName = rechargeTypeNameOf(method->Type);
  dataType = std::move(methods);
  isExistRechargeType = true;
}

const platform::PropertyTable& NetRechargeTypeModel::propertyTable() const {
  static const platform::PropertyTable table = platform::PropertyTable::of<NetRechargeTypeModel>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("FeedBackResult", &NetRechargeTypeModel::FeedBackResult)
                                                   .add("isExistRechargeType", &NetRechargeTypeModel::isExistRechargeType);
  return table;
}

}  // namespace vorn
