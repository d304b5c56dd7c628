#pragma once

#include <memory>
#include <string>

#include "net/NetRestDoBaseModel.h"
#include "platform/core/Value.h"

namespace vorn {

// The registration's SMS codes. The plain object and initRegisterSMSModel() send the code of a
// registration or of an outside account's new account (zamet.passport.facility.register.sendsms);
// initThirdLoginBindSMSModel() the code of an outside account's binding
// (zamet.passport.facility.sms); initBindSMSModel() zamet.passport.facility.bind.sendsms. Each is
// started quietly under its own method name. Main run loop only.
class NetRestDoSignSMSModel : public NetRestDoBaseModel {
 public:
  platform::Value ResultNo;
  platform::Value ResultDescription;
  platform::Value ResultData;

  static std::shared_ptr<NetRestDoSignSMSModel> initRegisterSMSModel();
  static std::shared_ptr<NetRestDoSignSMSModel> initThirdLoginBindSMSModel();
  static std::shared_ptr<NetRestDoSignSMSModel> initBindSMSModel();

  void configMutablePamas() override;
  // {"Token"}; {"Token", "User"}.
  static platform::Value getRegisterPamaInfoWithToken(const std::string& token);
  static platform::Value getBindSMSPamaInfoWithToken(const std::string& token, const std::string& userName);

  const platform::PropertyTable& propertyTable() const override;
};

}  // namespace vorn
