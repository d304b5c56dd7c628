/*
 * Turns a reply's array of signs into records through one shared property table, keyed by "Id",
 * "Value" and "Key".
 */
#include "storefront/records/DataSignsModel.h"

#include "foundation/records/RecordLists.h"

namespace vorn {

DataSignsModel::List DataSignsModel::modelsWithArray(const platform::Value& array) {
  return recordsFromArray<DataSignsModel>(array);
}

const platform::PropertyTable& DataSignsModel::staticPropertyTable() {
  // Id is the number an offer's favourite content lists under "sigh"; "Value" is a text here,
  // while an account attribute reads the same key as a number.
  static const platform::PropertyTable table = RecordProperties<DataSignsModel>()
                                                   .inherit(BaseDataModel::staticPropertyTable())
                                                   .add("Id", &DataSignsModel::Id)
                                                   .add("Value", &DataSignsModel::Value)
                                                   .add("Key", &DataSignsModel::Key);
  return table;
}

}  // namespace vorn
