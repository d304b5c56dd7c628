#pragma once

#include "net/NetRestDoBaseModel.h"

namespace vorn {

// Asks the server which version of the game list it holds
// (zamet.mobileservice.gamesettingversion.get). The keys of BizResult land on code (0 is
// success), message and Response (the version). Main run loop only.
class NetGameListVersionModel : public NetRestDoBaseModel {
 public:
  platform::Value code;
  platform::Value message;
  platform::Value Response;

  void configMutablePamas() override;
  // {"DeviceType": "iphone", "LocalDbVersion": the local version (left out for none),
  //  "AppVersion": the app's short version without its dots, as a number (2.3.1 gives 231)}
  platform::Value getParaInfoWithLocalVersion(const platform::Value& localVersion) const;

  const platform::PropertyTable& propertyTable() const override;
};

}  // namespace vorn
