/*
 * Asks for the phone numbers recharged before and turns the reply into a list of texts, a flag and
 * a message. The request is named in configMutablePamas, the reply is read in
 * downFinishConfigDataWith, and propertyTable adds the message and the flag to the base model's
 * entries.
 */
#include "recharge/requests/NetPhoneHistoryModel.h"

#include "recharge/requests/RechargeReplies.h"

namespace vorn {

using namespace recharge_replies;

void NetPhoneHistoryModel::configMutablePamas() {
  method = "zamet.trade.card.mobilehistory.get";
  vers = "1.0";
}

void NetPhoneHistoryModel::downFinishConfigDataWith(const platform::Value& reply) {
  OpenAPIStatus = reply["Status"];
  // Emptied ahead of the served check, so a model used again does not keep old numbers after a
  // failed reply.
  phoneNumArr.clear();
  isExistHistory = false;
  if (!served(reply)) {
    FeedBackResult = reply["FeedBackResult"];
    return;
  }
  phoneNumArr = textsOfKey(reply["BizResult"], "MobileNum");
  isExistHistory = !phoneNumArr.empty();
  if (!isExistHistory) FeedBackResult = "暂无历史记录";
}

const platform::PropertyTable& NetPhoneHistoryModel::propertyTable() const {
  static const platform::PropertyTable table = platform::PropertyTable::of<NetPhoneHistoryModel>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("FeedBackResult", &NetPhoneHistoryModel::FeedBackResult)
                                                   .add("isExistHistory", &NetPhoneHistoryModel::isExistHistory);
  return table;
}

}  // namespace vorn
