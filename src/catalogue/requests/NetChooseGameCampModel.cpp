/*
 * Requests the camps of a game that are not suspended and reads the reply with the reader shared
 * with areas and servers. The caller builds the parameters with getGameCampParaInfo and passes
 * them to getDataWithParaInfo, which starts the request.
 */
#include "catalogue/requests/NetChooseGameCampModel.h"

#include "catalogue/requests/NetChooseGameAreaModel.h"
#include "platform/core/Json.h"

namespace vorn {

// The filter is sent as the text "true", not as a boolean. A nil game id leaves "gm" out.
platform::Value NetChooseGameCampModel::getGameCampParaInfo(const platform::Value& gameId) const {
  platform::Json params = {{"isOnlyNotSuspent", "true"}};
  if (!gameId.isNil()) params["gm"] = gameId.json();
  return params;
}

// Sets method and vers itself, since this class has no configMutablePamas of its own; both must be
// set before the load starts.
void NetChooseGameCampModel::getDataWithParaInfo(const platform::Value& paraInfo, CallBack success,
                                                 CallBack failure) {
  method = "zamet.lm.game.Race.get";
  vers = "1.0";
  modelLoadInfoWithPamaInfo(paraInfo, method, std::move(success), std::move(failure));
}

void NetChooseGameCampModel::downFinishConfigDataWith(const platform::Value& reply) {
  OpenAPIStatus = reply["Status"];
  auto reading = catalogue_detail::readAreaList(reply, "", isExistAllCamp, "全部");
  // The reading's exists flag is not kept, so callers tell from an empty dataModel that no camps
  // came.
  dataModel = std::move(reading.entries);
  FeedBackResult = std::move(reading.feedBack);
}

const platform::PropertyTable& NetChooseGameCampModel::propertyTable() const {
  static const platform::PropertyTable table = platform::PropertyTable::of<NetChooseGameCampModel>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("FeedBackResult", &NetChooseGameCampModel::FeedBackResult)
                                                   .add("isExistAllCamp", &NetChooseGameCampModel::isExistAllCamp);
  return table;
}

}  // namespace vorn
