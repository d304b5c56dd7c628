#pragma once

#include "foundation/records/BaseDataModel.h"
#include "platform/core/Value.h"

namespace vorn {

// The criteria of one search for offers: game, area, server, keyword and trading mode. The search
// history stores and restores these fields. Main thread only.
class SearchDataModel : public BaseDataModel {
 public:
  platform::Value keyword;
  platform::Value GameName;
  platform::Value GameId;
  platform::Value GameAreaId;
  platform::Value GameServerId;
  platform::Value GameAreaName;
  platform::Value GameServerName;
  platform::Value tradingType;

  static const platform::PropertyTable& staticPropertyTable();
  const platform::PropertyTable& propertyTable() const override { return staticPropertyTable(); }
};

}  // namespace vorn
