#pragma once

#include <optional>
#include <string>

#include "net/NetRestDoBaseModel.h"
#include "platform/core/Value.h"

namespace vorn {

// The second check of a held-back login (zamet.passport.facility.securityvalidate): the
// account's security question and its answer, or its pay password, each sent enciphered.
// Main run loop only.
class NetLoginValidateQuestionModel : public NetRestDoBaseModel {
 public:
  platform::Value ResultNo;
  platform::Value ResultDescription;

  void configMutablePamas() override;
  // {"Token", "PayPassword", "SecurityQuestion", "SecurityAnswer"}; a missing value leaves its
  // key out.
  static platform::Value getPamaInfoWithToken(const std::optional<std::string>& Token,
                                              const std::optional<std::string>& PayPassWord,
                                              const std::optional<std::string>& orSecurityQuestion,
                                              const std::optional<std::string>& andSecurityAnswer);
  const platform::PropertyTable& propertyTable() const override;
};

}  // namespace vorn
