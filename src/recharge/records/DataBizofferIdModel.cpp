/*
 * Ties the text keys of an offer lookup's BizResult to the record's members, so that
 * NetGetBizofferIdModel can fill a record from the reply's dictionary in one call.
 */
#include "recharge/records/DataBizofferIdModel.h"

namespace vorn {

const platform::PropertyTable& DataBizofferIdModel::staticPropertyTable() {
  using M = DataBizofferIdModel;
  // Built once, on the first call, and shared by all records, which is why propertyTable() can
  // hand out a reference to it. Each key is spelled as its member, here BizofferId where
  // DataRechargeTypeModel has BizOfferId; a new member needs its own entry to be reachable by key.
  static const platform::PropertyTable table = RecordProperties<M>()
                                                   .inherit(BaseDataModel::staticPropertyTable())
                                                   .add("AreaId", &M::AreaId)
                                                   .add("GameId", &M::GameId)
                                                   .add("IsMatchValue", &M::IsMatchValue)
                                                   .add("IsShowList", &M::IsShowList)
                                                   .add("SubCateId", &M::SubCateId)
                                                   .add("AreaName", &M::AreaName)
                                                   .add("BizofferId", &M::BizofferId)
                                                   .add("DueTime", &M::DueTime)
                                                   .add("GameName", &M::GameName)
                                                   .add("Price", &M::Price)
                                                   .add("Ga", &M::Ga)
                                                   .add("FeedBackResult", &M::FeedBackResult);
  return table;
}

}  // namespace vorn
