#pragma once

#include <optional>
#include <string>

#include "net/NetRestDoBaseModel.h"
#include "platform/core/Value.h"

namespace vorn {

// Sets a new trade password (zamet.security.setpasswordforapp.post), proved by the validation
// token of a successful check (ValidateMethod 1) or an SMS code (0); ResultNo 0 means set.
// Main run loop only.
class NetTradePassWordSetModel : public NetRestDoBaseModel {
 public:
  platform::Value ResultNo;
  platform::Value ResultDescption;  // the server's spelling; only a key of exactly this name sets it
  platform::Value ResultObj;
  platform::Value ResultData;

  // {"ValidateMethod", "ValidateCode", "NewPassword", "TimeStamp"}: both secrets enciphered with
  // the one timestamp sent beside them; a missing value leaves its key out.
  static platform::Value getPamaDictWithValType(long long ValType, const std::optional<std::string>& ValCode,
                                                const std::optional<std::string>& NewPassWord);

  void configMutablePamas() override;
  const platform::PropertyTable& propertyTable() const override;
};

}  // namespace vorn
