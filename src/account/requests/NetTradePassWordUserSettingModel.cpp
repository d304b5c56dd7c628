/*
 * Asks the server whether a trade password is set and copies the answer into the model's fields by
 * key name. The base class handles the reply first, then its top level is mapped through the
 * property table.
 */
#include "account/requests/NetTradePassWordUserSettingModel.h"

namespace vorn {

void NetTradePassWordUserSettingModel::configMutablePamas() {
  method = "zamet.security.issetpasswordforappbasic.get";
  vers = "1.0";
}

const platform::PropertyTable& NetTradePassWordUserSettingModel::propertyTable() const {
  static const platform::PropertyTable table = platform::PropertyTable::of<NetTradePassWordUserSettingModel>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("BizResult", &NetTradePassWordUserSettingModel::BizResult)
                                                   .add("FeedBackResult", &NetTradePassWordUserSettingModel::FeedBackResult)
                                                   .add("Key", &NetTradePassWordUserSettingModel::Key);
  return table;
}

}  // namespace vorn

namespace vorn {

void NetTradePassWordUserSettingModel::downFinishConfigDataWith(const platform::Value& reply) {
  NetRestDoBaseModel::downFinishConfigDataWith(reply);
  // BizResult is a plain flag here, so the reply's top level is read instead.
  if (reply.isObject() && reply["Status"].isNumber() && reply["Status"].intValue() == 0) {
    setValuesForKeysWithDictionary(reply);
  }
}

}  // namespace vorn
