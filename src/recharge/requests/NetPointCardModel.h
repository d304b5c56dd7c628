#pragma once

#include "catalogue/records/DataGameAreaModel.h"
#include "net/NetRestDoBaseModel.h"

namespace vorn {

// The games that sell point cards (zamet.lm.game.get "2.1", no parameters): one entry per game
// with its Id and Name. A served reply without games gives isExistGame NO and "暂无游戏列表".
// Main run loop only.
class NetPointCardModel : public NetRestDoBaseModel {
 public:
  DataGameAreaModel::List dataModel;
  platform::Value FeedBackResult;
  bool isExistGame = false;

  void configMutablePamas() override;
  void downFinishConfigDataWith(const platform::Value& reply) override;
  const platform::PropertyTable& propertyTable() const override;
};

}  // namespace vorn
