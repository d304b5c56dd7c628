/*
 * Builds and describes the request that checks an SMS code or the old trade password. The
 * parameter builder here is shared with the request that sets a new password, so both encipher
 * their secrets in the same way. The property table maps the reply's keys onto the result fields.
 */
#include "account/requests/NetTradePassWordValSMSModel.h"

#include <cstdint>

#include "foundation/OperationHelp.h"
#include "platform/core/Date.h"
#include "platform/core/Json.h"

namespace vorn {

namespace trade_detail {

platform::Value encipheredParameters(long long validateMethod,
                                     std::initializer_list<std::pair<const char*, std::optional<std::string>>> secrets) {
  // The fraction is cut off, not rounded: 1700000000.9 gives 1700000000.
  const auto seconds = static_cast<std::int32_t>(static_cast<long long>(platform::Date::now().timeIntervalSince1970()));
  // One string serves both as input to the enciphering and as the value sent, so the two cannot
  // differ.
  const std::string timeStamp = std::to_string(seconds);
  platform::Json params = platform::Json::object();
  params["ValidateMethod"] = validateMethod;
  for (const auto& [key, secret] : secrets) {
    // With method 0 and a code the result holds three keys; with no code only "ValidateMethod" and
    // "TimeStamp" remain.
    if (!secret) continue;
    if (auto enciphered = OperationHelp::encryptionPaymentCode(*secret, timeStamp)) params[key] = *enciphered;
  }
  params["TimeStamp"] = timeStamp;
  return params;
}

}  // namespace trade_detail

platform::Value NetTradePassWordValSMSModel::getPamaDictWithValType(long long ValType,
                                                                   const std::optional<std::string>& ValCode) {
  return trade_detail::encipheredParameters(ValType, {{"ValidateCode", ValCode}});
}

void NetTradePassWordValSMSModel::configMutablePamas() {
  method = "zamet.security.checkpasswordforapp.post";
  changesState = true;
  vers = "2.0";
}

const platform::PropertyTable& NetTradePassWordValSMSModel::propertyTable() const {
  static const platform::PropertyTable table = platform::PropertyTable::of<NetTradePassWordValSMSModel>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("ResultNo", &NetTradePassWordValSMSModel::ResultNo)
                                                   .add("ResultDescription", &NetTradePassWordValSMSModel::ResultDescription)
                                                   .add("ResultObj", &NetTradePassWordValSMSModel::ResultObj)
                                                   .add("ResultData", &NetTradePassWordValSMSModel::ResultData);
  return table;
}

}  // namespace vorn
