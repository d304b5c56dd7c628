/*
 * Maps the key names of several kinds of server item onto one flat record, on top of the base
 * record's entries. A reader fills only the fields its item carries, so the others can stay unset
 * and must be checked before use.
 */
#include "payment/records/DataGameCategoryModel.h"

namespace vorn {

const platform::PropertyTable& DataGameCategoryModel::staticPropertyTable() {
  // One table serves all instances; it holds member pointers, not values.
  static const platform::PropertyTable table = RecordProperties<DataGameCategoryModel>()
                                                   .inherit(BaseDataModel::staticPropertyTable())
                                                   .add("GameName", &DataGameCategoryModel::GameName)
                                                   .add("Name", &DataGameCategoryModel::Name)
                                                   .add("CateName", &DataGameCategoryModel::CateName)
                                                   .add("ItemName", &DataGameCategoryModel::ItemName)
                                                   .add("ItemValue", &DataGameCategoryModel::ItemValue)
                                                   .add("ItemTitle", &DataGameCategoryModel::ItemTitle);
  return table;
}

}  // namespace vorn
