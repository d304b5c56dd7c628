/*
 * Describes the request that binds an outside account: its server method, its two parameters and
 * the reply fields the caller reads. On result 0 the caller takes the login from Ticket.
 */
#include "account/register/NetBindUserModel.h"

#include "platform/core/Json.h"

namespace vorn {

void NetBindUserModel::configMutablePamas() {
  method = "zamet.passport.facility.binduser";
  changesState = true;
  vers = "1.0";
}

// The phone number is not a parameter, so the ticket and the code must identify the binding by
// themselves.
platform::Value NetBindUserModel::getPamaInfoWithToken(const std::string& token, const std::string& validateValue) {
  return platform::Json{{"Token", token}, {"ValidateValue", validateValue}};
}

const platform::PropertyTable& NetBindUserModel::propertyTable() const {
  using M = NetBindUserModel;
  // Built once, on the first call, and shared by all objects of the class; a new reply field needs
  // its own line here.
  static const platform::PropertyTable table = platform::PropertyTable::of<M>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("ResultNo", &M::ResultNo)
                                                   .add("ResultDescription", &M::ResultDescription)
                                                   .add("SignNo", &M::SignNo)
                                                   .add("Ticket", &M::Ticket);
  return table;
}

}  // namespace vorn
