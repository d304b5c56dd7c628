/*
 * Sends the SMS codes of registration and binding through one class whose objects differ only in
 * their server method. The factories create a model and then overwrite its method name, while the
 * plain object keeps the registration one.
 */
#include "account/register/NetRestDoSignSMSModel.h"

#include "platform/core/Json.h"

namespace vorn {

namespace {

// configMutablePamas assigns the registration name outright, so the name given here holds only if
// that method does not run again afterwards.
std::shared_ptr<NetRestDoSignSMSModel> withMethod(const std::string& method) {
  auto model = NetRestDoBaseModel::create<NetRestDoSignSMSModel>();
  model->method = method;
  return model;
}

}  // namespace

std::shared_ptr<NetRestDoSignSMSModel> NetRestDoSignSMSModel::initRegisterSMSModel() {
  return withMethod("zamet.passport.facility.register.sendsms");
}

std::shared_ptr<NetRestDoSignSMSModel> NetRestDoSignSMSModel::initThirdLoginBindSMSModel() {
  return withMethod("zamet.passport.facility.sms");
}

std::shared_ptr<NetRestDoSignSMSModel> NetRestDoSignSMSModel::initBindSMSModel() {
  return withMethod("zamet.passport.facility.bind.sendsms");
}

// Sets the registration method as the default, which makes a plain object equal to one from
// initRegisterSMSModel(). The base goes first so that these values replace its own.
void NetRestDoSignSMSModel::configMutablePamas() {
  NetRestDoBaseModel::configMutablePamas();
  method = "zamet.passport.facility.register.sendsms";
  changesState = true;
  vers = "1.0";
  pamaToken = "";
  feild = "";
}

platform::Value NetRestDoSignSMSModel::getRegisterPamaInfoWithToken(const std::string& token) {
  return platform::Json{{"Token", token}};
}

// This form names the user beside the ticket, under "User".
platform::Value NetRestDoSignSMSModel::getBindSMSPamaInfoWithToken(const std::string& token,
                                                                   const std::string& userName) {
  return platform::Json{{"Token", token}, {"User", userName}};
}

const platform::PropertyTable& NetRestDoSignSMSModel::propertyTable() const {
  using M = NetRestDoSignSMSModel;
  // Static, so the table is built once and the returned reference stays valid.
  static const platform::PropertyTable table = platform::PropertyTable::of<M>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("ResultNo", &M::ResultNo)
                                                   .add("ResultDescription", &M::ResultDescription)
                                                   .add("ResultData", &M::ResultData);
  return table;
}

}  // namespace vorn
