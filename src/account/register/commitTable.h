#pragma once

#include <optional>
#include <string>

#include "platform/core/Value.h"

namespace vorn {

// The parameters of every registration (zamet.passport.facility.register): the device's id, name
// and address and "ios" from the moment it is made, the phone number and the enciphered security
// question from its owner, the rest handed to getPamaInfoWithToken. Main run loop only.
class commitTable {
 public:
  commitTable();

  std::string FacilityId;
  std::string FacilityName;
  std::string RegisterType;
  std::string ClientIP;
  std::optional<std::string> MobileNum;
  std::optional<std::string> SecurityQuestion;
  std::optional<std::string> UserName;
  std::optional<std::string> Password;
  std::optional<std::string> ConfirmPassword;
  std::optional<std::string> SecurityAnswer;

  // "FacilityId", "FacilityName", "RegisterType", "MobileNum", "UserName", "Password",
  // "SecurityAnswer", "ConfirmPassword", "SecurityQuestion", "ClientIP", "ValidateCode" and
  // "Token"; a value that is missing leaves its key out. "ConfirmPassword" is the confirmation
  // when one is given, else the password again.
  platform::Value getPamaInfoWithToken(const std::optional<std::string>& Token,
                                       const std::optional<std::string>& ValidateCode,
                                       const std::optional<std::string>& Answer,
                                       const std::optional<std::string>& userName,
                                       const std::optional<std::string>& Pwd,
                                       const std::optional<std::string>& confirmPwd = std::nullopt) const;
};

}  // namespace vorn
