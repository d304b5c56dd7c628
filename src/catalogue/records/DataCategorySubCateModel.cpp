/*
 * Ties the five members of a sub-category record to the keys they are filled by, on top of the
 * entries inherited from BaseDataModel. The strings are the dictionary keys, so renaming a member
 * must leave its string unchanged.
 */
#include "catalogue/records/DataCategorySubCateModel.h"

namespace vorn {

const platform::PropertyTable& DataCategorySubCateModel::staticPropertyTable() {
  // Built on the first call and shared by all records of the type.
  static const platform::PropertyTable table = RecordProperties<DataCategorySubCateModel>()
                                                   .inherit(BaseDataModel::staticPropertyTable())
                                                   .add("GameId", &DataCategorySubCateModel::GameId)
                                                   .add("Id", &DataCategorySubCateModel::Id)
                                                   .add("IsDeleted", &DataCategorySubCateModel::IsDeleted)
                                                   .add("IsSuspent", &DataCategorySubCateModel::IsSuspent)
                                                   .add("Name", &DataCategorySubCateModel::Name);
  return table;
}

}  // namespace vorn
