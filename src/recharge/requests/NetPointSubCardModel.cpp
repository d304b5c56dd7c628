/*
 * Fetches the face values of one point-card game. The caller builds the parameters with
 * getPointSubCateParaInfo, and the reply handler then fills either the records or a message for
 * the page.
 */
#include "recharge/requests/NetPointSubCardModel.h"

#include <nlohmann/json.hpp>

#include "recharge/records/DataGameCategoryModel.h"
#include "foundation/records/RecordLists.h"
#include "recharge/requests/RechargeReplies.h"

namespace vorn {

using namespace recharge_replies;

void NetPointSubCardModel::configMutablePamas() {
  method = "zamet.trade.order.category.get";
  vers = "1.0";
}

platform::Value NetPointSubCardModel::getPointSubCateParaInfo(const platform::Value& gameId) {
  nlohmann::json params = nlohmann::json::object();
  // A nil id leaves the key out, so the parameters are then an empty object.
  if (!gameId.isNil()) params["gm"] = gameId.json();
  return params;
}

void NetPointSubCardModel::downFinishConfigDataWith(const platform::Value& reply) {
  NetRestDoBaseModel::downFinishConfigDataWith(reply);
  dataModel.clear();
  isExistRechageNum = false;
  const platform::Value biz = reply["BizResult"];
  // Two levels must agree: the reply's own Status 0 and the State 1 inside BizResult. With Status
  // 0 but State 0 the request counts as failed, and the text comes from the top level, not from
  // BizResult.
  if (!served(reply) || !biz.isObject() || biz["State"].intValue() != 1) {
    FeedBackResult = feedBackOr(reply, "面额获取失败");
    return;
  }
  dataModel = recordsFromArray<DataGameCategoryModel>(biz["ListJson"], NonDictionary::Skip);
  isExistRechageNum = !dataModel.empty();
  if (!isExistRechageNum) FeedBackResult = "暂无面额列表";
}

const platform::PropertyTable& NetPointSubCardModel::propertyTable() const {
  static const platform::PropertyTable table = platform::PropertyTable::of<NetPointSubCardModel>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("FeedBackResult", &NetPointSubCardModel::FeedBackResult)
                                                   .add("isExistRechageNum", &NetPointSubCardModel::isExistRechageNum);
  return table;
}

}  // namespace vorn
