/*
 * Maps the scalar fields of a heading row by key, on top of the base record's entries. dataSource
 * has no entry, so the level's choices have to be assigned directly.
 */
#include "catalogue/records/CategoryModel.h"

namespace vorn {

const platform::PropertyTable& CategoryModel::staticPropertyTable() {
  static const platform::PropertyTable table = RecordProperties<CategoryModel>()
                                                   .inherit(BaseDataModel::staticPropertyTable())
                                                   .add("title", &CategoryModel::title)
                                                   .add("Id", &CategoryModel::Id)
                                                   .add("setype", &CategoryModel::setype)
                                                   .add("type", &CategoryModel::type);
  return table;
}

}  // namespace vorn
