/*
 * Asks for the description of a point-card offer and reads the reply into item records. A reply
 * must pass two checks, the outer one and BizResult's own Status, before its items are taken.
 */
#include "recharge/requests/NetBizDetailModel.h"

#include <nlohmann/json.hpp>

#include "recharge/records/DataGameCategoryModel.h"
#include "foundation/records/RecordLists.h"
#include "recharge/requests/RechargeReplies.h"

namespace vorn {

using namespace recharge_replies;

void NetBizDetailModel::configMutablePamas() {
  method = "Zamet.trade.order.card.desc";
  vers = "1.0";
}

platform::Value NetBizDetailModel::getPointDetailWithBizId(const platform::Value& bizOfferId) {
  // Starting from an object keeps the parameters a dictionary even without an id; a default json
  // would be null.
  nlohmann::json params = nlohmann::json::object();
  if (!bizOfferId.isNil()) params["bizofferId"] = bizOfferId.json();
  return params;
}

void NetBizDetailModel::downFinishConfigDataWith(const platform::Value& reply) {
  OpenAPIStatus = reply["Status"];
  // Cleared before any check, so a refused reply cannot leave the previous offer's items behind.
  arrModel.clear();
  isExistBizDetail = false;
  if (!served(reply)) {
    FeedBackResult = feedBackOr(reply, "订单页获取失败");
    return;
  }
  const platform::Value biz = reply["BizResult"];
  const platform::Value items = biz["Items"];
  if (biz["Status"].intValue() != 0 || items.isNilOrNull()) {
    FeedBackResult = textOr(biz["FeedBackResult"], "订单页获取失败");
    return;
  }
  // An empty Items array still counts as a description. FeedBackResult is not cleared on success,
  // so go by this flag first.
  isExistBizDetail = true;
  arrModel = recordsFromArray<DataGameCategoryModel>(items, NonDictionary::Skip);
}

const platform::PropertyTable& NetBizDetailModel::propertyTable() const {
  static const platform::PropertyTable table = platform::PropertyTable::of<NetBizDetailModel>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("FeedBackResult", &NetBizDetailModel::FeedBackResult)
                                                   .add("isExistBizDetail", &NetBizDetailModel::isExistBizDetail);
  return table;
}

}  // namespace vorn
