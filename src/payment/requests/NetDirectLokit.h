#pragma once

#include <string>

#include "net/NetRestDoBaseModel.h"

namespace vorn {

// The balance payment of an order (zamet.lokit.hardpay.post), confirmed by a protected SMS
// code or payment password. The keys of BizResult land on the fields; isLokitOk is set only
// when the order is paid (BizResult's Status 0 with PayStatus 2). Status 19 means a wrong
// payment password. Main run loop only.
class NetDirectLokit : public NetRestDoBaseModel {
 public:
  bool isLokitOk = false;
  platform::Value PayStatus;
  platform::Value FeedBackResult;
  platform::Value OrderStatus;
  platform::Value Key;
  platform::Value ReceiveTime;
  platform::Value ChargeTime;
  platform::Value DelayCompensation;
  platform::Value ErrorCompensation;
  platform::Value PayDate;

  void configMutablePamas() override;
  // {"OrderId", "ServiceType", "ValidateType" (a number), and the code under "mobilePassword"
  // for 5, under "SmsCode" for 1, under neither for any other validate type}.
  static platform::Value getPayParaInfoWithOrderId(const std::string& orderId, const std::string& serviceType,
                                                   unsigned long long validateType, const std::string& validateCode);
  void getDataWithParaInfo(const platform::Value& paraInfo, CallBack success, CallBack failure);
  void downFinishConfigDataWith(const platform::Value& reply) override;

  const platform::PropertyTable& propertyTable() const override;
};

}  // namespace vorn
