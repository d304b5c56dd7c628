/*
 * Maps the keys of a menu row's dictionary onto the fields of the row model, on top of the
 * mappings of the base record.
 */
#include "me/center/MeInfoCenterModel.h"

namespace vorn {

const platform::PropertyTable& MeInfoCenterModel::staticPropertyTable() {
  // Built on the first call and shared by every later one. The keys are matched as spelled here,
  // so CellItemStatusType keeps its capital C.
  static const platform::PropertyTable table = platform::PropertyTable::of<MeInfoCenterModel>()
                                                   .inherit(BaseDataModel::staticPropertyTable())
                                                   .add("cellItemTitle", &MeInfoCenterModel::cellItemTitle)
                                                   .add("cellItemHeadImage", &MeInfoCenterModel::cellItemHeadImage)
                                                   .add("cellType", &MeInfoCenterModel::cellType)
                                                   .add("CellItemStatusType", &MeInfoCenterModel::CellItemStatusType)
                                                   .add("cellAction", &MeInfoCenterModel::cellAction)
                                                   .add("cellNewMessage", &MeInfoCenterModel::cellNewMessage);
  return table;
}

}  // namespace vorn
