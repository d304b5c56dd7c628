/*
 * Sets up the request that checks an SMS code: its method and version, its parameter object and
 * its table of reply properties by name.
 */
#include "account/register/NetSignValSMSModel.h"

#include "platform/core/Json.h"

namespace vorn {

void NetSignValSMSModel::configMutablePamas() {
  // The base goes first, so the method and version set below stand over what it may have set.
  NetRestDoBaseModel::configMutablePamas();
  method = "zamet.passport.facility.register.validatesms";
  vers = "1.0";
}

platform::Value NetSignValSMSModel::getPamaInfoWithToken(const std::string& token, const std::string& code) {
  return platform::Json{{"Token", token}, {"Code", code}};
}

const platform::PropertyTable& NetSignValSMSModel::propertyTable() const {
  using M = NetSignValSMSModel;
  // Built on the first call and shared by every instance after that.
  static const platform::PropertyTable table = platform::PropertyTable::of<M>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("ResultNo", &M::ResultNo)
                                                   .add("ResultDescription", &M::ResultDescription);
  return table;
}

}  // namespace vorn
