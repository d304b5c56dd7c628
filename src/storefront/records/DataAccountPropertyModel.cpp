/*
 * Turns a reply's array of account attributes into records, matching the keys "Name", "UnitName"
 * and "Value" to the fields through one property table.
 */
#include "storefront/records/DataAccountPropertyModel.h"

#include "foundation/records/RecordLists.h"

namespace vorn {

DataAccountPropertyModel::List DataAccountPropertyModel::modelsWithArray(const platform::Value& array) {
  return recordsFromArray<DataAccountPropertyModel>(array);
}

const platform::PropertyTable& DataAccountPropertyModel::staticPropertyTable() {
  // Built on the first call and then shared by every record, which is why a reference can be
  // returned. The inherited entries keep the base record's keys working.
  static const platform::PropertyTable table = RecordProperties<DataAccountPropertyModel>()
                                                   .inherit(BaseDataModel::staticPropertyTable())
                                                   .add("Name", &DataAccountPropertyModel::Name)
                                                   .add("UnitName", &DataAccountPropertyModel::UnitName)
                                                   .add("Value", &DataAccountPropertyModel::Value);
  return table;
}

}  // namespace vorn
