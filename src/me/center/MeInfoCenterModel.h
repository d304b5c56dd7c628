#pragma once

#include "foundation/records/BaseDataModel.h"
#include "platform/core/Value.h"

namespace vorn {

// One row of the me tab's menu, filled from a row dictionary of the bundle's "MeInfoCenterProfile".
class MeInfoCenterModel : public BaseDataModel {
 public:
  platform::Value cellItemTitle;
  platform::Value cellItemHeadImage;   // image name of the row icon
  platform::Value cellType;            // carried, not read
  platform::Value CellItemStatusType;  // 1 gesture lock, 2 trade password, else none
  platform::Value cellAction;          // 0 to 10; a missing one reads as 0
  platform::Value cellNewMessage;      // true shows the new-message dot

  static const platform::PropertyTable& staticPropertyTable();
  const platform::PropertyTable& propertyTable() const override { return staticPropertyTable(); }
};

}  // namespace vorn
