#pragma once

#include <memory>
#include <vector>

#include "foundation/records/BaseDataModel.h"
#include "platform/core/Value.h"
#include "storefront/records/IndexElementDataModel.h"

namespace vorn {

// One module of the home page: one row of pictures across the screen (101 cycling banner, 102
// picture buttons, 103 pictures), filled by key from a module dictionary of the layout (other
// keys ignored). Its "Element" list becomes element records; anything in it that is no
// dictionary is passed over. Main run loop only.
class IndexModuleDataModel : public BaseDataModel {
 public:
  static constexpr long long kCycleBanner = 101;
  static constexpr long long kButtonRow = 102;
  static constexpr long long kPictureRow = 103;

  platform::Value ElementHeight;  // design height of the row
  platform::Value ElementWeight;  // design width of the row
  platform::Value VerticalGap;    // points between neighbouring elements
  platform::Value HorizontalGap;  // points above the module's section; non-zero opens a section
  platform::Value ModuleType;
  std::vector<std::shared_ptr<IndexElementDataModel>> Element;
  platform::Value BackColor;

  // The row's height at that width: width / ElementWeight x ElementHeight. A module without a
  // positive design width has no height (nothing to scale by).
  double heightForWidth(double width) const;

  static const platform::PropertyTable& staticPropertyTable();
  const platform::PropertyTable& propertyTable() const override { return staticPropertyTable(); }
};

}  // namespace vorn
