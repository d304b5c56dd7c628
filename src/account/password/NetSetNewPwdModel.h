#pragma once

#include <string>

#include "net/NetRestDoBaseModel.h"
#include "platform/core/Value.h"

namespace vorn {

// Changes the logged-in user's login password (zamet.passport.changepwd.post): the old and the
// new password, each enciphered. ResultNo 0 changed, -1 refused with ResultDescription. Main
// run loop only.
class NetSetNewPwdModel : public NetRestDoBaseModel {
 public:
  platform::Value ResultNo;
  platform::Value ResultDescription;
  platform::Value Handled;
  platform::Value ResultAttachObject;
  platform::Value ResultData;
  platform::Value InnerAOPResult;

  void configMutablePamas() override;
  // {"oldpwd", "newpwd"}, both already enciphered.
  static platform::Value getPamaInfoWithOldPwd(const std::string& oldpwd, const std::string& newpwd);

  const platform::PropertyTable& propertyTable() const override;
};

}  // namespace vorn
