/*
 * Names the request for a trade-password SMS code and maps the three result keys of its reply to
 * fields; the parameters are not built here.
 */
#include "account/requests/NetTradePassWordGetSMSModel.h"

namespace vorn {

void NetTradePassWordGetSMSModel::configMutablePamas() {
  method = "zamet.security.paypasswordsend.post";
  changesState = true;
  vers = "1.0";
}

const platform::PropertyTable& NetTradePassWordGetSMSModel::propertyTable() const {
  // One table serves all objects of the class, built on the first call from the base entries plus
  // these.
  static const platform::PropertyTable table = platform::PropertyTable::of<NetTradePassWordGetSMSModel>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("ResultNo", &NetTradePassWordGetSMSModel::ResultNo)
                                                   .add("ResultDescription", &NetTradePassWordGetSMSModel::ResultDescription)
                                                   .add("ResultObj", &NetTradePassWordGetSMSModel::ResultObj);
  return table;
}

}  // namespace vorn
