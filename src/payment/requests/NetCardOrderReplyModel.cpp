/*
 * Names the extra BizResult keys that card-order requests keep, on top of those of the base
 * request. NetCardSecretInfoModel inherits this table and adds no fields of its own.
 */
#include "payment/requests/NetCardOrderReplyModel.h"

namespace vorn {

const platform::PropertyTable& NetCardOrderReplyModel::propertyTable() const {
  using M = NetCardOrderReplyModel;
  // The static is shared by derived requests too, so entries added here reach them all.
  static const platform::PropertyTable table = platform::PropertyTable::of<M>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("AdditionalInfo", &M::AdditionalInfo)
                                                   .add("FeedBackResult", &M::FeedBackResult)
                                                   .add("Key", &M::Key)
                                                   .add("ServiceType", &M::ServiceType);
  return table;
}

}  // namespace vorn
