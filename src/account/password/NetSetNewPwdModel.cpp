/*
 * Names the service method that changes a password, packs the two passwords as its parameters and
 * maps the reply's result fields by name.
 */
#include "account/password/NetSetNewPwdModel.h"

#include "platform/core/Json.h"

namespace vorn {

void NetSetNewPwdModel::configMutablePamas() {
  method = "zamet.passport.changepwd.post";
  changesState = true;
  vers = "1.0";
  feild = "";
}

// Neither value is encoded or checked here: the caller does both, and must keep the order, old
// before new, since both are plain strings and a swap would still compile.
platform::Value NetSetNewPwdModel::getPamaInfoWithOldPwd(const std::string& oldpwd, const std::string& newpwd) {
  return platform::Json{{"oldpwd", oldpwd}, {"newpwd", newpwd}};
}

const platform::PropertyTable& NetSetNewPwdModel::propertyTable() const {
  using M = NetSetNewPwdModel;
  // Holds its own table because it maps four fields more than the shared result table does.
  static const platform::PropertyTable table = platform::PropertyTable::of<M>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("ResultNo", &M::ResultNo)
                                                   .add("ResultDescription", &M::ResultDescription)
                                                   .add("Handled", &M::Handled)
                                                   .add("ResultAttachObject", &M::ResultAttachObject)
                                                   .add("ResultData", &M::ResultData)
                                                   .add("InnerAOPResult", &M::InnerAOPResult);
  return table;
}

}  // namespace vorn
