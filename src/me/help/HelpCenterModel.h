#pragma once

#include "foundation/records/BaseDataModel.h"
#include "platform/core/Value.h"

namespace vorn {

// One question of the help centre, filled by key from a question of the bundle's
// "HelpCenterPlist" (other keys ignored).
class HelpCenterModel : public BaseDataModel {
 public:
  platform::Value title;            // the question
  platform::Value content;          // the answer
  platform::Value image;            // the name of a picture shown with the answer
  platform::Value descriptionInfo;  // a note shown with the answer
  bool isShowDetail = false;        // the question is open

  static const platform::PropertyTable& staticPropertyTable();
  const platform::PropertyTable& propertyTable() const override { return staticPropertyTable(); }
};

}  // namespace vorn
