/*
 * Requests the areas of a game, and holds the reply reader that the server and camp requests use
 * too. readAreaList reduces a reply to entries, a text to show and a flag;
 * downFinishConfigDataWith moves these into the model's members, replacing what an earlier reply
 * left there.
 */
#include "catalogue/requests/NetChooseGameAreaModel.h"

#include "platform/core/Json.h"

namespace vorn {

namespace catalogue_detail {

// Has three outcomes: a refused reply gives its own FeedBackResult, a list without usable entries
// gives emptyText, and any other list gives its entries with no text.
AreaListReading readAreaList(const platform::Value& reply, const std::string& emptyText, bool withAll,
                             const std::string& allName) {
  AreaListReading reading;
  const platform::Value biz = reply["BizResult"];
  const platform::Value status = reply["Status"];
  if (biz.isNilOrNull() || status.isNilOrNull() || status.intValue() != 0) {
    reading.feedBack = reply["FeedBackResult"];
    return reading;
  }
  // A list that holds no entry (or is no list at all) reports the same as an empty one.
  reading.entries = DataGameAreaModel::modelsWithArray(biz);
  if (reading.entries.empty()) {
    reading.feedBack = emptyText;
    return reading;
  }
  // The leading entry is added only after the empty check, so it cannot make an empty list look
  // filled. Two areas with withAll set give three entries.
  reading.exists = true;
  if (withAll) {
    auto all = std::make_shared<DataGameAreaModel>();
    all->Name = allName;
    reading.entries.insert(reading.entries.begin(), std::move(all));
  }
  return reading;
}

}  // namespace catalogue_detail

void NetChooseGameAreaModel::configMutablePamas() {
  method = "zamet.lm.game.Area.get";
  vers = "1.0";
}

platform::Value NetChooseGameAreaModel::getGameAreaParaInfo(const platform::Value& gameId) const {
  platform::Json params = platform::Json::object();
  if (!gameId.isNil()) params["gm"] = gameId.json();
  return params;
}

void NetChooseGameAreaModel::downFinishConfigDataWith(const platform::Value& reply) {
  OpenAPIStatus = reply["Status"];
  // isExistAllArea is read when the reply arrives, not when the request starts.
  auto reading = catalogue_detail::readAreaList(reply, "区列表获取失败", isExistAllArea, "全区");
  dataModel = std::move(reading.entries);
  FeedBackResult = std::move(reading.feedBack);
  isExistArea = reading.exists;
}

const platform::PropertyTable& NetChooseGameAreaModel::propertyTable() const {
  static const platform::PropertyTable table = platform::PropertyTable::of<NetChooseGameAreaModel>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("FeedBackResult", &NetChooseGameAreaModel::FeedBackResult)
                                                   .add("isExistArea", &NetChooseGameAreaModel::isExistArea)
                                                   .add("isExistAllArea", &NetChooseGameAreaModel::isExistAllArea);
  return table;
}

}  // namespace vorn
