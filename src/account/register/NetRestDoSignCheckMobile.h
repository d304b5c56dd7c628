#pragma once

#include <string>

#include "net/NetRestDoBaseModel.h"
#include "platform/core/Value.h"

namespace vorn {

// Whether a phone number may register (zamet.passport.facility.checkmobile): version "1.0" for
// the registration by phone, which hands out the registration ticket (SignNo); "2.0" and "3.0"
// for an outside account's number, sent with its ticket. Main run loop only.
class NetRestDoSignCheckMobile : public NetRestDoBaseModel {
 public:
  platform::Value ResultNo;
  platform::Value ResultDescription;
  platform::Value SignNo;

  void configMutablePamas() override;
  void configVers(const std::string& version) { vers = version; }
  // {"Mobile"}; {"Mobile", "Token"}.
  static platform::Value getCheckMobilePamaInfoWith(const std::string& mobile);
  static platform::Value getCheckMobilePamaInfoWith(const std::string& mobile, const std::string& token);

  const platform::PropertyTable& propertyTable() const override;
};

}  // namespace vorn
