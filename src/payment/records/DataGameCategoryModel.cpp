#include "payment/records/DataGameCategoryModel.h"

namespace vorn {

const platform::PropertyTable& DataGameCategoryModel::staticPropertyTable() {
  static const platform::PropertyTable table = RecordProperties<DataGameCategoryModel>()
                                                   .inherit(BaseDataModel::staticPropertyTable())
                                                   .add("GameName", &DataGameCategoryModel::GameName)
                                                   .add("Name", &DataGameCategoryModel::Name)
                                                   .add("CateName", &DataGameCategoryModel::CateName);
  return table;
}

}  // namespace vorn
