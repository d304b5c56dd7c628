#pragma once

#include "foundation/records/BaseDataModel.h"
#include "platform/core/Value.h"

namespace vorn {

// The point-card quick-charge order form's model. A new form is named by its game and offer;
// the form fills in the rest once it has loaded the offer. Main thread only.
class PointOrderFillModel : public BaseDataModel {
 public:
  platform::Value GameId;
  platform::Value BizOfferId;

  static const platform::PropertyTable& staticPropertyTable();
  const platform::PropertyTable& propertyTable() const override { return staticPropertyTable(); }
};

}  // namespace vorn
