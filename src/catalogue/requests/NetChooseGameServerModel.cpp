/*
 * Requests the servers of an area that are not suspended and reads the reply through readAreaList,
 * as the area request does. The reply fills the list, the text to show and the flag together, so a
 * refused reply also clears an earlier list.
 */
#include "catalogue/requests/NetChooseGameServerModel.h"

#include "catalogue/requests/NetChooseGameAreaModel.h"
#include "platform/core/Json.h"

namespace vorn {

void NetChooseGameServerModel::configMutablePamas() {
  method = "zamet.lm.game.Server.get";
  vers = "1.0";
}

platform::Value NetChooseGameServerModel::getGameServerParaInfo(const platform::Value& areaId) const {
  platform::Json params = {{"isOnlyNotSuspent", "true"}};
  // Servers are looked up by area id, so the key is "ga" where the area and camp requests send
  // "gm".
  if (!areaId.isNil()) params["ga"] = areaId.json();
  return params;
}

void NetChooseGameServerModel::downFinishConfigDataWith(const platform::Value& reply) {
  OpenAPIStatus = reply["Status"];
  auto reading = catalogue_detail::readAreaList(reply, "服列表获取失败", isExistAllServer, "全服");
  dataModel = std::move(reading.entries);
  FeedBackResult = std::move(reading.feedBack);
  // False for a refused reply as well as for an empty list; FeedBackResult tells the two apart.
  isExistServer = reading.exists;
}

const platform::PropertyTable& NetChooseGameServerModel::propertyTable() const {
  // dataModel has no entry here, so the list is reached through the member and not by key.
  static const platform::PropertyTable table = platform::PropertyTable::of<NetChooseGameServerModel>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("FeedBackResult", &NetChooseGameServerModel::FeedBackResult)
                                                   .add("isExistServer", &NetChooseGameServerModel::isExistServer)
                                                   .add("isExistAllServer", &NetChooseGameServerModel::isExistAllServer);
  return table;
}

}  // namespace vorn
