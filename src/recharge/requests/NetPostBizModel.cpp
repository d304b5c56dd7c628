/*
 * Builds the parameters of a card order and reads whether the order was made. One of the two
 * static builders makes the parameters, for the quick-charge form or for QQ. The reply then passes
 * three checks in turn: served, accepted by BizResult's Status, and named by a Key. Only after all
 * three are isPostOk and model set, so a page that sees isPostOk true also has a record to read
 * the order from.
 */
#include "recharge/requests/NetPostBizModel.h"

#include <nlohmann/json.hpp>

#include "foundation/OperationHelp.h"
#include "recharge/records/DataGameCategoryModel.h"
#include "recharge/records/PointOrderFillModel.h"
#include "recharge/requests/RechargeReplies.h"

namespace vorn {

using namespace recharge_replies;

namespace {

// Leaves out a nil value instead of sending it as an empty one; the overload below does the same
// for an optional text that is not set.
void put(nlohmann::json& params, const char* key, const platform::Value& value) {
  if (!value.isNil()) params[key] = value.json();
}

void put(nlohmann::json& params, const char* key, const std::optional<std::string>& value) {
  if (value) params[key] = *value;
}

}  // namespace

void NetPostBizModel::configMutablePamas() {
  method = "Zamet.trade.order.card.post";
  vers = "1.0";
  // An order post is sent once: a failed attempt may have made the order all the same.
  changesState = true;
}

platform::Value NetPostBizModel::getPointCardParaInfoWithPointModel(const PointOrderFillModel& pointModel) {
  nlohmann::json params = nlohmann::json::object();
  put(params, "bizofferId", pointModel.BizOfferId);
  put(params, "AreaId", pointModel.areaId);
  put(params, "ServerId", pointModel.serverId);
  put(params, "BuyNum", pointModel.Quantity);
  put(params, "ChargeType", pointModel.chargeType);
  put(params, "UserType", pointModel.userType);
  if (pointModel.userPhoneNumberValue) params["Tel"] = OperationHelp::getMobleNumber(*pointModel.userPhoneNumberValue);
  put(params, "AccountCard", pointModel.accountValue);
  put(params, "GameUserName", pointModel.gameUserNameValue);
  put(params, "GameTempPwd", pointModel.gameTempPwdValue);
  return params;
}

platform::Value NetPostBizModel::getQQOrderParaInfo(const platform::Value& bizOfferId, const std::string& qqNumber) {
  nlohmann::json params = nlohmann::json::object();
  put(params, "bizofferId", bizOfferId);
  // Sent as text, and fixed: a QQ order buys one unit of the chosen offer.
  params["BuyNum"] = "1";
  params["AccountCard"] = qqNumber;
  return params;
}

void NetPostBizModel::downFinishConfigDataWith(const platform::Value& reply) {
  OpenAPIStatus = reply["Status"];
  isPostOk = false;
  model.reset();
  if (!served(reply)) {
    FeedBackResult = feedBackOr(reply, "订单获取失败，请重新获取");
    return;
  }
  const platform::Value biz = reply["BizResult"];
  // Taken before the Status check, so a refusal such as Status 1 returns with BizResult's own text
  // already in place.
  FeedBackResult = biz["FeedBackResult"];
  if (biz["Status"].intValue() != 0) return;
  // An order the reply does not name cannot be paid: that is no made order.
  if (biz["Key"].stringValue().empty()) {
    // Text that came with the reply wins; the fixed message fills in only when there is none.
    FeedBackResult = textOr(FeedBackResult, "订单获取失败，请重新获取");
    return;
  }
  isPostOk = true;
  model = std::make_shared<DataGameCategoryModel>();
  model->setValuesForKeysWithDictionary(biz);
}

const platform::PropertyTable& NetPostBizModel::propertyTable() const {
  static const platform::PropertyTable table = platform::PropertyTable::of<NetPostBizModel>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("FeedBackResult", &NetPostBizModel::FeedBackResult)
                                                   .add("isPostOk", &NetPostBizModel::isPostOk);
  return table;
}

}  // namespace vorn
