#pragma once

#include "catalogue/records/DataGameAreaModel.h"
#include "net/NetRestDoBaseModel.h"

namespace vorn {

// The camps (factions) of a game that are not suspended (zamet.lm.game.Race.get), started
// quietly by its own starter: no overlay, no warning bar. A game without camps leaves dataModel
// empty and FeedBackResult "" in the success callback. Main run loop only.
class NetChooseGameCampModel : public NetRestDoBaseModel {
 public:
  DataGameAreaModel::List dataModel;
  platform::Value FeedBackResult;
  // Set before starting: the list gets a leading "全部" entry without an id.
  bool isExistAllCamp = false;

  // {"gm": game id, "isOnlyNotSuspent": "true"}
  platform::Value getGameCampParaInfo(const platform::Value& gameId) const;
  // Names the method and starts the request quietly.
  void getDataWithParaInfo(const platform::Value& paraInfo, CallBack success, CallBack failure);
  void downFinishConfigDataWith(const platform::Value& reply) override;

  const platform::PropertyTable& propertyTable() const override;
};

}  // namespace vorn
