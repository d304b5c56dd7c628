#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

#include "net/NetRestDoBaseModel.h"
#include "platform/core/Value.h"

namespace vorn {

// Checks an SMS code (ValidateMethod 0) or the trade password (1)
// (zamet.security.checkpasswordforapp.post). With ResultNo 0, ResultDescription is the
// validation token that setting a new password takes; otherwise it is the reason for the user
// or, once the trade password is locked, the lock's length in seconds. Main run loop only.
class NetTradePassWordValSMSModel : public NetRestDoBaseModel {
 public:
  platform::Value ResultNo;
  platform::Value ResultDescription;
  platform::Value ResultObj;
  platform::Value ResultData;

  // {"ValidateMethod", "ValidateCode", "TimeStamp"}: the code enciphered with the timestamp sent
  // beside it; a missing code leaves its key out.
  static platform::Value getPamaDictWithValType(long long ValType, const std::optional<std::string>& ValCode);

  void configMutablePamas() override;
  const platform::PropertyTable& propertyTable() const override;
};

// The parameters the trade-password checks and setting share: "ValidateMethod", "TimeStamp"
// (Unix seconds as "%d", read once) and each secret enciphered under that timestamp. A secret
// that is missing or cannot be enciphered leaves its key out. Not for other callers.
namespace trade_detail {
platform::Value encipheredParameters(long long validateMethod,
                                     std::initializer_list<std::pair<const char*, std::optional<std::string>>> secrets);
}  // namespace trade_detail

}  // namespace vorn
