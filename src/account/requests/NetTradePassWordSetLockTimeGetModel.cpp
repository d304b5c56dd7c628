/*
 * Asks the server for the lock time and keeps it in lockTime, which the reply handler fills from
 * BizResult.
 */
#include "account/requests/NetTradePassWordSetLockTimeGetModel.h"

namespace vorn {

void NetTradePassWordSetLockTimeGetModel::configMutablePamas() {
  method = "zamet.security.locktime.get";
  vers = "1.0";
}

const platform::PropertyTable& NetTradePassWordSetLockTimeGetModel::propertyTable() const {
  static const platform::PropertyTable table = platform::PropertyTable::of<NetTradePassWordSetLockTimeGetModel>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("lockTime", &NetTradePassWordSetLockTimeGetModel::lockTime);
  return table;
}

}  // namespace vorn

namespace vorn {

void NetTradePassWordSetLockTimeGetModel::downFinishConfigDataWith(const platform::Value& reply) {
  NetRestDoBaseModel::downFinishConfigDataWith(reply);
  const platform::Value biz = reply["BizResult"];
  // BizResult is here the number itself, not an object with keys: a reply with "BizResult": 30
  // gives a lockTime of 30. Anything but a number leaves lockTime unchanged by this step.
  if (biz.isNumber()) lockTime = platform::Value(biz.intValue());
}

}  // namespace vorn
