#pragma once

#include <string>

#include "net/NetRestDoBaseModel.h"
#include "platform/core/Value.h"

namespace vorn {

// Checks the recovery code (zamet.passport.facility.findpwd.validatesms). Main run loop only.
class NetFindPassWordValSMSModel : public NetRestDoBaseModel {
 public:
  platform::Value ResultNo;
  platform::Value ResultDescription;

  void configMutablePamas() override;
  // {"Token", "Code"}.
  static platform::Value getPamaInfoWithToken(const std::string& token, const std::string& code);
  const platform::PropertyTable& propertyTable() const override;
};

}  // namespace vorn
