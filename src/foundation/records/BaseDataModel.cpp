/*
 * Supplies one shared, empty property table that record classes can inherit.
 */
#include "foundation/records/BaseDataModel.h"

namespace vorn {

const platform::PropertyTable& BaseDataModel::staticPropertyTable() {
  static const platform::PropertyTable table;
  return table;
}

}  // namespace vorn
