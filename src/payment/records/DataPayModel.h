#pragma once

#include "foundation/records/BaseDataModel.h"
#include "platform/core/Value.h"

namespace vorn {

// The payment service's generic result record: the payment key's parameter entry (Key,
// Value), the payment SMS result (Status, FeedBackResult) and the gold order post's ObjectData
// (OrderId). Values are kept as they arrive. Main thread only.
class DataPayModel : public BaseDataModel {
 public:
  platform::Value FeedBackResult;
  platform::Value InterfaceInfo;
  platform::Value ReceiveTime;
  platform::Value ChargeTime;
  platform::Value DelayCompensation;
  platform::Value ErrorCompensation;
  platform::Value PayDate;
  platform::Value Key;
  platform::Value Status;
  platform::Value Value;
  platform::Value OrderId;
  platform::Value PayInfoSign;
  platform::Value ServiceType;
  platform::Value OrderStatus;
  platform::Value PayStatus;

  static const platform::PropertyTable& staticPropertyTable();
  const platform::PropertyTable& propertyTable() const override { return staticPropertyTable(); }
};

}  // namespace vorn
