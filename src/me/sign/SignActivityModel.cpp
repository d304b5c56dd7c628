/*
 * Ties the keys of an activity dictionary to the members of its record, on top of those the base
 * record already has.
 */
#include "me/sign/SignActivityModel.h"

namespace vorn {

const platform::PropertyTable& SignActivityModel::staticPropertyTable() {
  // Built once, on the first call, then shared; a new member needs its own add() to be in the
  // table.
  static const platform::PropertyTable table = platform::PropertyTable::of<SignActivityModel>()
                                                   .inherit(BaseDataModel::staticPropertyTable())
                                                   .add("iconImage", &SignActivityModel::iconImage)
                                                   .add("title", &SignActivityModel::title)
                                                   .add("linkUrl", &SignActivityModel::linkUrl)
                                                   .add("Code", &SignActivityModel::Code);
  return table;
}

}  // namespace vorn
