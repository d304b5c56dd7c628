/*
 * Reads the QQ numbers recharged before into a list of texts. The reply handler clears the old
 * list, rejects a reply of the wrong shape, and then sets the flag from whether a number was
 * found.
 */
#include "recharge/requests/NetQQHistoryModel.h"

#include "recharge/requests/RechargeReplies.h"

namespace vorn {

using namespace recharge_replies;

void NetQQHistoryModel::configMutablePamas() {
  method = "Zamet.trade.card.qqhistory.get";
  vers = "1.0";
}

void NetQQHistoryModel::downFinishConfigDataWith(const platform::Value& reply) {
  OpenAPIStatus = reply["Status"];
  qqNumArr.clear();
  isExistHistory = false;
  const platform::Value list = reply["BizResult"];
  // The shape matters here: an empty array goes on to the "no history" message below, while an
  // object in BizResult counts as a failure and gets the failure text.
  if (!served(reply) || !list.isArray()) {
    FeedBackResult = feedBackOr(reply, "获取QQ历史记录失败");
    return;
  }
  qqNumArr = textsOfKey(list, "QqNum");
  isExistHistory = !qqNumArr.empty();
  if (!isExistHistory) FeedBackResult = "当前没有历史记录";
}

const platform::PropertyTable& NetQQHistoryModel::propertyTable() const {
  static const platform::PropertyTable table = platform::PropertyTable::of<NetQQHistoryModel>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("FeedBackResult", &NetQQHistoryModel::FeedBackResult)
                                                   .add("isExistHistory", &NetQQHistoryModel::isExistHistory);
  return table;
}

}  // namespace vorn
