#pragma once

#include "net/NetRestDoBaseModel.h"
#include "platform/core/Value.h"

namespace vorn {

// The login request token (zamet.passport.request, no parameters): the token the sign-in sends
// as its user token and "validationToken", the key that salts the password digest, and the
// address of a captcha picture when the server wants one typed. Every reply sets PasswordKey
// (empty when the reply had none), so a screen can tell that a fetch was answered. Main run
// loop only.
class NetRestDoPassPortRequestTokenModel : public NetRestDoBaseModel {
 public:
  platform::Value ResultNo;
  platform::Value ResultDescription;
  platform::Value Token;
  platform::Value PasswordKey;
  platform::Value Captcha;
  platform::Value SignNo;
  platform::Value Ticket;
  platform::Value Validation;
  platform::Value FeedBackResult;

  void configMutablePamas() override;
  void downFinishConfigDataWith(const platform::Value& reply) override;

  const platform::PropertyTable& propertyTable() const override;
};

}  // namespace vorn
