/*
 * Fetches the list of point-card games and keeps it as records, with a flag that says whether
 * there are any. The request carries only its method and version; the reply handler resets the old
 * result, then fills either the list or the message.
 */
#include "recharge/requests/NetPointCardModel.h"

#include "foundation/records/RecordLists.h"
#include "recharge/requests/RechargeReplies.h"

namespace vorn {

using namespace recharge_replies;

void NetPointCardModel::configMutablePamas() {
  method = "zamet.lm.game.get";
  vers = "2.1";
}

void NetPointCardModel::downFinishConfigDataWith(const platform::Value& reply) {
  OpenAPIStatus = reply["Status"];
  dataModel.clear();
  isExistGame = false;
  if (!served(reply)) {
    FeedBackResult = reply["FeedBackResult"];
    return;
  }
  // Elements that are not dictionaries are passed over, so an array holding nothing else ends in
  // the empty case below.
  dataModel = recordsFromArray<DataGameAreaModel>(reply["BizResult"], NonDictionary::Skip);
  isExistGame = !dataModel.empty();
  if (!isExistGame) FeedBackResult = "暂无游戏列表";
}

const platform::PropertyTable& NetPointCardModel::propertyTable() const {
  static const platform::PropertyTable table = platform::PropertyTable::of<NetPointCardModel>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("FeedBackResult", &NetPointCardModel::FeedBackResult)
                                                   .add("isExistGame", &NetPointCardModel::isExistGame);
  return table;
}

}  // namespace vorn
