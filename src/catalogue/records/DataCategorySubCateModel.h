#pragma once

#include "foundation/records/BaseDataModel.h"
#include "platform/core/Value.h"

namespace vorn {

// One business sub-category. Filled by key from the server's dictionaries. Main thread only.
class DataCategorySubCateModel : public BaseDataModel {
 public:
  platform::Value GameId;
  platform::Value Id;
  platform::Value IsDeleted;
  platform::Value IsSuspent;
  platform::Value Name;

  static const platform::PropertyTable& staticPropertyTable();
  const platform::PropertyTable& propertyTable() const override { return staticPropertyTable(); }
};

}  // namespace vorn
