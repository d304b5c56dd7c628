/*
 * Fetches the QQ recharge services as records for the page to list. The reply handler drops the
 * previous result first, then ends with either a filled list and isExistCate true, or an empty
 * list and a message.
 */
#include "recharge/requests/NetQQCateModel.h"

#include "recharge/records/DataGameCategoryModel.h"
#include "foundation/records/RecordLists.h"
#include "recharge/requests/RechargeReplies.h"

namespace vorn {

using namespace recharge_replies;

void NetQQCateModel::configMutablePamas() {
  method = "zamet.lm.game.get";
  // NetPointCardModel calls the same method with "2.1". The version is what tells the two requests
  // apart, so they cannot share one value.
  vers = "3.3";
}

void NetQQCateModel::downFinishConfigDataWith(const platform::Value& reply) {
  OpenAPIStatus = reply["Status"];
  dataModel.clear();
  isExistCate = false;
  if (!served(reply)) {
    FeedBackResult = feedBackOr(reply, "连接失败，请重新获取");
    return;
  }
  dataModel = recordsFromArray<DataGameCategoryModel>(reply["BizResult"], NonDictionary::Skip);
  isExistCate = !dataModel.empty();
  if (!isExistCate) FeedBackResult = "服务列表获取失败";
}

const platform::PropertyTable& NetQQCateModel::propertyTable() const {
  static const platform::PropertyTable table = platform::PropertyTable::of<NetQQCateModel>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("FeedBackResult", &NetQQCateModel::FeedBackResult)
                                                   .add("isExistCate", &NetQQCateModel::isExistCate);
  return table;
}

}  // namespace vorn
