/*
 * Gives the payment service's differing replies one shared key table, on top of the base record's
 * entries. NetEncrKeyModel fills such a record from the first entry of its reply, where Key and
 * Value carry the parameter. Since one type serves several replies, which fields are set depends
 * on the request that filled it.
 */
#include "payment/records/DataPayModel.h"

namespace vorn {

const platform::PropertyTable& DataPayModel::staticPropertyTable() {
  using M = DataPayModel;
  // The key text and the member pointer are separate: renaming a member leaves the key as it was,
  // while changing the text changes which reply key is matched. A new field needs its own entry
  // here as well as its declaration.
  static const platform::PropertyTable table = RecordProperties<M>()
                                                   .inherit(BaseDataModel::staticPropertyTable())
                                                   .add("FeedBackResult", &M::FeedBackResult)
                                                   .add("InterfaceInfo", &M::InterfaceInfo)
                                                   .add("ReceiveTime", &M::ReceiveTime)
                                                   .add("ChargeTime", &M::ChargeTime)
                                                   .add("DelayCompensation", &M::DelayCompensation)
                                                   .add("ErrorCompensation", &M::ErrorCompensation)
                                                   .add("PayDate", &M::PayDate)
                                                   .add("Key", &M::Key)
                                                   .add("Status", &M::Status)
                                                   .add("Value", &M::Value)
                                                   .add("OrderId", &M::OrderId)
                                                   .add("PayInfoSign", &M::PayInfoSign)
                                                   .add("ServiceType", &M::ServiceType)
                                                   .add("OrderStatus", &M::OrderStatus)
                                                   .add("PayStatus", &M::PayStatus);
  return table;
}

}  // namespace vorn
