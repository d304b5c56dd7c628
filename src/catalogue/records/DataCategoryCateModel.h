#pragma once

#include "foundation/records/BaseDataModel.h"
#include "platform/core/Value.h"

namespace vorn {

// One business category of a game (goods such as "装备" or "游戏币", each tied to one kind of
// goods). Filled by key from the server's dictionaries; the chooser uses Id, Name and BasicType
// and carries the rest. Main thread only.
class DataCategoryCateModel : public BaseDataModel {
 public:
  platform::Value BasicType;
  platform::Value BizOfferTypeId;
  platform::Value Id;
  platform::Value GameId;
  platform::Value IsDiffGameArea;
  platform::Value IsDiffGameRace;
  platform::Value IsDiffGameServer;
  platform::Value IsSuspent;
  platform::Value IsDeleted;
  platform::Value Name;

  static const platform::PropertyTable& staticPropertyTable();
  const platform::PropertyTable& propertyTable() const override { return staticPropertyTable(); }
};

}  // namespace vorn
