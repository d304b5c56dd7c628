#pragma once

#include "catalogue/records/DataGameAreaModel.h"
#include "net/NetRestDoBaseModel.h"

namespace vorn {

// The servers of an area that are not suspended (zamet.lm.game.Server.get). An empty list still
// ends in the success callback, with isExistServer NO and "服列表获取失败" in FeedBackResult.
// Main run loop only.
class NetChooseGameServerModel : public NetRestDoBaseModel {
 public:
  DataGameAreaModel::List dataModel;
  platform::Value FeedBackResult;
  bool isExistServer = false;
  // Set before starting: the list gets a leading "全服" entry without an id.
  bool isExistAllServer = false;

  void configMutablePamas() override;
  // {"ga": area id, "isOnlyNotSuspent": "true"}
  platform::Value getGameServerParaInfo(const platform::Value& areaId) const;
  void downFinishConfigDataWith(const platform::Value& reply) override;

  const platform::PropertyTable& propertyTable() const override;
};

}  // namespace vorn
