#pragma once

#include <memory>
#include <vector>

#include "foundation/records/BaseDataModel.h"
#include "platform/core/Value.h"

namespace vorn {

// One record of the user's funds: what kind of change, when, for which order.
class DataAccountDetailModel : public BaseDataModel {
 public:
  using List = std::vector<std::shared_ptr<DataAccountDetailModel>>;

  platform::Value ChangeTypeName;
  platform::Value CreatedDate;
  platform::Value CommitStatus;
  platform::Value Orderid;
  platform::Value CancelUnPaidTime;
  platform::Value ChangeType;

  static const platform::PropertyTable& staticPropertyTable();
  const platform::PropertyTable& propertyTable() const override { return staticPropertyTable(); }
};

}  // namespace vorn
