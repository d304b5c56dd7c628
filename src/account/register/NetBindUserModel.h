#pragma once

#include <string>

#include "net/NetRestDoBaseModel.h"
#include "platform/core/Value.h"

namespace vorn {

// Binds an outside account to the marketplace account of the checked phone number with the
// SMS code sent to it (zamet.passport.facility.binduser); Ticket holds the login of that account
// ("Token", "UserName", "UserID"). Main run loop only.
class NetBindUserModel : public NetRestDoBaseModel {
 public:
  platform::Value ResultNo;
  platform::Value ResultDescription;
  platform::Value SignNo;
  platform::Value Ticket;

  void configMutablePamas() override;
  // {"Token", "ValidateValue"}.
  static platform::Value getPamaInfoWithToken(const std::string& token, const std::string& validateValue);

  const platform::PropertyTable& propertyTable() const override;
};

}  // namespace vorn
