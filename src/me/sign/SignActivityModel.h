#pragma once

#include <memory>
#include <vector>

#include "foundation/records/BaseDataModel.h"
#include "platform/core/Value.h"

namespace vorn {

// One score activity of the sign-in screen, from a dictionary of the bundle's
// "signActivityProfile": a row that opens the activity's web page. Main run loop only.
class SignActivityModel : public BaseDataModel {
 public:
  using List = std::vector<std::shared_ptr<SignActivityModel>>;

  platform::Value iconImage;  // bundle image name
  platform::Value title;
  platform::Value linkUrl;    // the activity's page
  platform::Value Code;       // the page's code for the web page screen

  static const platform::PropertyTable& staticPropertyTable();
  const platform::PropertyTable& propertyTable() const override { return staticPropertyTable(); }
};

}  // namespace vorn
