/*
 * Lists the members of a recharge method that can be reached by key, on top of those BaseDataModel
 * brings.
 */
#include "recharge/records/DataRechargeTypeModel.h"

namespace vorn {

const platform::PropertyTable& DataRechargeTypeModel::staticPropertyTable() {
  // rechargeTypeName stands beside the server's four keys, so the label can be read and set by key
  // too, although it is derived from Type.
  static const platform::PropertyTable table = RecordProperties<DataRechargeTypeModel>()
                                                   .inherit(BaseDataModel::staticPropertyTable())
                                                   .add("BizOfferId", &DataRechargeTypeModel::BizOfferId)
                                                   .add("Name", &DataRechargeTypeModel::Name)
                                                   .add("Price", &DataRechargeTypeModel::Price)
                                                   .add("Type", &DataRechargeTypeModel::Type)
                                                   .add("rechargeTypeName", &DataRechargeTypeModel::rechargeTypeName);
  return table;
}

}  // namespace vorn
