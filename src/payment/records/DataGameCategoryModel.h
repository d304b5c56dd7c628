#pragma once

#include "foundation/records/BaseDataModel.h"
#include "platform/core/Value.h"

namespace vorn {

// One flat record that the recharge pages and order forms read server items into by key-value
// coding: a point-card face value, a QQ service type or face, an order-form item. Each reader
// takes the few fields it needs; the shared choice panel titles its rows with the three names
// below. Main thread only.
class DataGameCategoryModel : public BaseDataModel {
 public:
  // the game's or service type's name
  platform::Value GameName;
  // a face value's name
  platform::Value Name;
  // a category's name
  platform::Value CateName;
  // An item of the consignment order configuration: which setting it carries, its value (number
  // or text as the reply gives it) and the label the buyer sees.
  platform::Value ItemName;
  platform::Value ItemValue;
  platform::Value ItemTitle;

  static const platform::PropertyTable& staticPropertyTable();
  const platform::PropertyTable& propertyTable() const override { return staticPropertyTable(); }
};

}  // namespace vorn
