#pragma once

#include "net/NetRestDoBaseModel.h"

namespace vorn {

// Downloads the whole game list of one version (zamet.mobileservice.gamesetting.get) and stores
// it in the local database before the success callback runs. The list comes as JSON text in
// BizResult.Response: [{"GameId", "GameName", "basicType"}, ...]. A list replaces the one held
// and its version, also when it is empty or none of its games has kinds of goods (the choosers
// then offer no game); a Response that is no list stores nothing, and the list held before and
// its version stay. Main run loop only.
class NetGameListInfoModel : public NetRestDoBaseModel {
 public:
  platform::Value code;
  platform::Value message;

  void configMutablePamas() override;
  // {"DeviceType": "iphone", "DbVersion": version}
  platform::Value getParaInfoWithDBVersion(const platform::Value& version) const;
  void downFinishConfigDataWith(const platform::Value& reply) override;

  const platform::PropertyTable& propertyTable() const override;
};

}  // namespace vorn
