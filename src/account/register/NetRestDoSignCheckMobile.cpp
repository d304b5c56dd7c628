/*
 * Describes the request that asks whether a phone number may be used. The parameters come in two
 * forms, with and without an outside account's ticket.
 */
#include "account/register/NetRestDoSignCheckMobile.h"

#include "platform/core/Json.h"

namespace vorn {

// The base runs first, so the values set here win. Because "1.0" is assigned outright, configVers
// must be called after this method to have any effect.
void NetRestDoSignCheckMobile::configMutablePamas() {
  NetRestDoBaseModel::configMutablePamas();
  method = "zamet.passport.facility.checkmobile";
  vers = "1.0";
}

platform::Value NetRestDoSignCheckMobile::getCheckMobilePamaInfoWith(const std::string& mobile) {
  return platform::Json{{"Mobile", mobile}};
}

// Used for outside accounts, whose check also carries their ticket.
platform::Value NetRestDoSignCheckMobile::getCheckMobilePamaInfoWith(const std::string& mobile, const std::string& token) {
  return platform::Json{{"Mobile", mobile}, {"Token", token}};
}

const platform::PropertyTable& NetRestDoSignCheckMobile::propertyTable() const {
  using M = NetRestDoSignCheckMobile;
  // Made on the first call and then reused for every object.
  static const platform::PropertyTable table = platform::PropertyTable::of<M>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("ResultNo", &M::ResultNo)
                                                   .add("ResultDescription", &M::ResultDescription)
                                                   .add("SignNo", &M::SignNo);
  return table;
}

}  // namespace vorn
