/*
 * Sets up the request that sends the code again and maps the result number and description by key.
 */
#include "account/verify/NetRestDoLoginReSendSMSModel.h"

namespace vorn {

void NetRestDoLoginReSendSMSModel::configMutablePamas() {
  method = "zamet.passport.facility.resendvalidatemobile";
  changesState = true;
  vers = "1.0";
  feild = "";
  // Empties the user token, so the ticket has to be assigned after this method has run or it is
  // lost.
  pamaToken = "";
}

const platform::PropertyTable& NetRestDoLoginReSendSMSModel::propertyTable() const {
  using M = NetRestDoLoginReSendSMSModel;
  static const platform::PropertyTable table = platform::PropertyTable::of<M>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("ResultNo", &M::ResultNo)
                                                   .add("ResultDescription", &M::ResultDescription);
  return table;
}

}  // namespace vorn
