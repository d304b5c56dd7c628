#pragma once

#include <string>

#include "net/NetRestDoBaseModel.h"
#include "platform/core/Value.h"

namespace vorn {

// Checks the registration's SMS code against its ticket
// (zamet.passport.facility.register.validatesms). Main run loop only.
class NetSignValSMSModel : public NetRestDoBaseModel {
 public:
  platform::Value ResultNo;
  platform::Value ResultDescription;

  void configMutablePamas() override;
  // {"Token", "Code"}.
  static platform::Value getPamaInfoWithToken(const std::string& token, const std::string& code);

  const platform::PropertyTable& propertyTable() const override;
};

}  // namespace vorn
