/*
 * Ties the fields of a funds record to the keys they are read from, on top of the keys the base
 * record already knows.
 */
#include "order/follow/records/DataAccountDetailModel.h"

namespace vorn {

const platform::PropertyTable& DataAccountDetailModel::staticPropertyTable() {
  using M = DataAccountDetailModel;
  // Built on the first call and shared by all records afterwards. A new field needs a line here as
  // well, or it cannot be reached by key.
  static const platform::PropertyTable table = RecordProperties<M>()
                                                   .inherit(BaseDataModel::staticPropertyTable())
                                                   .add("ChangeTypeName", &M::ChangeTypeName)
                                                   .add("CreatedDate", &M::CreatedDate)
                                                   .add("CommitStatus", &M::CommitStatus)
                                                   .add("Orderid", &M::Orderid)
                                                   .add("CancelUnPaidTime", &M::CancelUnPaidTime)
                                                   .add("ChangeType", &M::ChangeType);
  return table;
}

}  // namespace vorn
