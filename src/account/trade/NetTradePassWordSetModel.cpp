/*
 * Builds and describes the request that stores a new trade password. The proof and the new
 * password are enciphered by the helper shared with the check request, and the property table maps
 * the reply's keys onto the result fields.
 */
#include "account/trade/NetTradePassWordSetModel.h"

#include "account/requests/NetTradePassWordValSMSModel.h"

namespace vorn {

platform::Value NetTradePassWordSetModel::getPamaDictWithValType(long long ValType,
                                                                const std::optional<std::string>& ValCode,
                                                                const std::optional<std::string>& NewPassWord) {
  // Both secrets go through one call because two calls could fall in different seconds and give
  // two timestamps. Only an absent optional counts as missing here; an empty string is still
  // handed on to be enciphered.
  return trade_detail::encipheredParameters(ValType, {{"ValidateCode", ValCode}, {"NewPassword", NewPassWord}});
}

void NetTradePassWordSetModel::configMutablePamas() {
  method = "zamet.security.setpasswordforapp.post";
  changesState = true;
  vers = "2.0";
}

const platform::PropertyTable& NetTradePassWordSetModel::propertyTable() const {
  static const platform::PropertyTable table = platform::PropertyTable::of<NetTradePassWordSetModel>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("ResultNo", &NetTradePassWordSetModel::ResultNo)
                                                   .add("ResultDescption", &NetTradePassWordSetModel::ResultDescption)
                                                   .add("ResultObj", &NetTradePassWordSetModel::ResultObj)
                                                   .add("ResultData", &NetTradePassWordSetModel::ResultData);
  return table;
}

}  // namespace vorn
