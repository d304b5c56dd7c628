/*
 * Sets up the phone check and reads its reply in two passes: the base model's handling first, then
 * the fields inside BizResult.ResultData, copied onto this model by key through the property
 * table.
 */
#include "account/verify/NetRestDoLoginSMSModel.h"

namespace vorn {

void NetRestDoLoginSMSModel::configMutablePamas() {
  vers = "1.0";
  feild = "";
  pamaToken = "";
  method = "zamet.passport.facility.validatemobile";
  changesState = true;
}

void NetRestDoLoginSMSModel::downFinishConfigDataWith(const platform::Value& reply) {
  NetRestDoBaseModel::downFinishConfigDataWith(reply);
  const platform::Value status = reply["Status"];
  // A missing or non-numeric Status counts as failure just as a non-zero one does, and the nested
  // fields then keep their earlier values.
  if (!status.isNumber() || status.intValue() != 0) return;
  // ResultData is unpacked only when it is an object; a null or a list there leaves the fields as
  // they were.
  if (const platform::Value data = reply["BizResult"]["ResultData"]; data.isObject())
    setValuesForKeysWithDictionary(data);
}

const platform::PropertyTable& NetRestDoLoginSMSModel::propertyTable() const {
  using M = NetRestDoLoginSMSModel;
  static const platform::PropertyTable table = platform::PropertyTable::of<M>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("ResultNo", &M::ResultNo)
                                                   .add("ResultDescription", &M::ResultDescription)
                                                   .add("ResultData", &M::ResultData)
                                                   .add("MobileNotUnique", &M::MobileNotUnique)
                                                   .add("UsedBy", &M::UsedBy);
  return table;
}

}  // namespace vorn
