/*
 * Maps the reply keys of one account data row to the members that OrderExtractIDInfoCell displays,
 * on top of the keys inherited from BaseDataModel.
 */
#include "order/follow/buyer/OrderExtractModel.h"

namespace vorn {

// The table is built on the first call and then shared by all rows; a new member needs an entry
// here to be mapped.
const platform::PropertyTable& OrderExtractModel::staticPropertyTable() {
  static const platform::PropertyTable table = RecordProperties<OrderExtractModel>()
                                                   .inherit(BaseDataModel::staticPropertyTable())
                                                   .add("Key", &OrderExtractModel::Key)
                                                   .add("Value", &OrderExtractModel::Value)
                                                   .add("imageUrl", &OrderExtractModel::imageUrl)
                                                   .add("imageUrlList", &OrderExtractModel::imageUrlList);
  return table;
}

}  // namespace vorn
