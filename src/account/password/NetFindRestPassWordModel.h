#pragma once

#include <string>

#include "net/NetRestDoBaseModel.h"
#include "platform/core/Value.h"

namespace vorn {

// Sets the new login password of a recovery whose code was accepted
// (zamet.passport.facility.resetpwd.post). Main run loop only.
class NetFindRestPassWordModel : public NetRestDoBaseModel {
 public:
  platform::Value ResultNo;
  platform::Value ResultDescription;

  void configMutablePamas() override;
  // {"Token", "Password" (enciphered), "ClientIP"}.
  static platform::Value getPamaInfoToken(const std::string& token, const std::string& password,
                                          const std::string& clientIp);
  const platform::PropertyTable& propertyTable() const override;
};

}  // namespace vorn
