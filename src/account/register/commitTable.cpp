/*
 * Builds the parameters of a registration from two sources. The device values are read once on
 * construction; the phone number and security question are taken from the members, so the owner
 * must set them before calling getPamaInfoWithToken, while the rest comes in as arguments.
 */
#include "account/register/commitTable.h"

#include "account/common/AccountDevice.h"
#include "foundation/HandleHelp.h"
#include "platform/core/Json.h"

namespace vorn {

commitTable::commitTable()
    : FacilityId(AccountDevice::facilityId()),
      FacilityName(HandleHelp::getDeviceName()),
      RegisterType("ios"),
      ClientIP(AccountDevice::clientAddress()) {}

platform::Value commitTable::getPamaInfoWithToken(const std::optional<std::string>& Token,
                                                  const std::optional<std::string>& ValidateCode,
                                                  const std::optional<std::string>& Answer,
                                                  const std::optional<std::string>& userName,
                                                  const std::optional<std::string>& Pwd,
                                                  const std::optional<std::string>& confirmPwd) const {
  platform::Json params = platform::Json::object();
  // Only a missing value leaves its key out; an empty string is still written. The device fields
  // are plain strings, so their keys are always present.
  auto put = [&params](const char* key, const std::optional<std::string>& value) {
    if (value) params[key] = *value;
  };
  put("FacilityId", FacilityId);
  put("FacilityName", FacilityName);
  put("RegisterType", RegisterType);
  put("MobileNum", MobileNum);
  put("UserName", userName);
  put("Password", Pwd);
  put("SecurityAnswer", Answer);
  // Without a confirmation the password is sent twice; if both are missing, the key is left out.
  put("ConfirmPassword", confirmPwd ? confirmPwd : Pwd);
  put("SecurityQuestion", SecurityQuestion);
  put("ClientIP", ClientIP);
  put("ValidateCode", ValidateCode);
  put("Token", Token);
  return params;
}

}  // namespace vorn
