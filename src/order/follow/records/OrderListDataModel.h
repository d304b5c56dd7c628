#pragma once

#include "foundation/records/BaseDataModel.h"
#include "platform/core/Value.h"

namespace vorn {

// One order of the order list, and the hand-over record of an order to show or pay. Filled by
// key from server replies and from the cached list; keys without a property are ignored.
// Main thread only.
class OrderListDataModel : public BaseDataModel {
 public:
  platform::Value Id;
  platform::Value Name;
  platform::Value RawSum;
  platform::Value Quantity;
  platform::Value OrderFlowStatus;
  platform::Value GameId;
  platform::Value AreaId;
  platform::Value ServerId;
  platform::Value GameName;
  platform::Value AreaName;
  platform::Value ServerName;
  platform::Value BasicType;
  platform::Value ServiceType;
  platform::Value OrderFlowStatusValue;
  platform::Value CardType;
  platform::Value CancelUnPaidTime;
  platform::Value PayStatus;
  platform::Value OrderPayStatusValue;
  platform::Value EnsureType;
  platform::Value CreatedDate;
  platform::Value RoleName;
  platform::Value rechargeMoney;
  platform::Value rechargeType;
  platform::Value pointCardTel;

  static const platform::PropertyTable& staticPropertyTable();
  const platform::PropertyTable& propertyTable() const override { return staticPropertyTable(); }
};

}  // namespace vorn
