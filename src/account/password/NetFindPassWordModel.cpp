/*
 * Asks whether an account can be recovered and keeps the answer in four fields. Each reply first
 * clears them, then lets the base read it, then lays BizResult.ResultData over the result by the
 * names in propertyTable.
 */
#include "account/password/NetFindPassWordModel.h"


namespace vorn {

void NetFindPassWordModel::configMutablePamas() {
  method = "zamet.passport.facility.checkuser.get";
  vers = "1.0";
  feild = "";
  // Sent without a token.
  pamaToken = "";
}

void NetFindPassWordModel::downFinishConfigDataWith(const platform::Value& reply) {
  // The screen asks with the same object every time: nothing of an earlier answer may stay.
  ResultNo = ResultDescription = MaskedMobile = SignNo = platform::Value();
  NetRestDoBaseModel::downFinishConfigDataWith(reply);
  // When ResultData is absent or not an object, the fields stay as the base left them.
  if (const platform::Value data = reply["BizResult"]["ResultData"]; data.isObject())
    setValuesForKeysWithDictionary(data);
}

const platform::PropertyTable& NetFindPassWordModel::propertyTable() const {
  using M = NetFindPassWordModel;
  // Built once, on first use; a name here must match the reply's key.
  static const platform::PropertyTable table = platform::PropertyTable::of<M>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("ResultNo", &M::ResultNo)
                                                   .add("ResultDescription", &M::ResultDescription)
                                                   .add("MaskedMobile", &M::MaskedMobile)
                                                   .add("SignNo", &M::SignNo);
  return table;
}

}  // namespace vorn
