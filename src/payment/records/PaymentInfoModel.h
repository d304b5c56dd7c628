#pragma once

#include <optional>

#include "foundation/Money.h"
#include "foundation/records/BaseDataModel.h"
#include "platform/core/Value.h"

namespace vorn {

// The payment information of one order (the payment-information reply's BizResult): the
// amount due, the available balance, how a balance payment is confirmed (ValidateType 1 SMS
// code, 5 payment password), the bound mobile and the payment channels. Values keep the JSON
// type they arrive with; the payment-information request raises TotalPrice to the next fen and
// derives aliPayChannelid, which is no server key. Main thread only.
class PaymentInfoModel : public BaseDataModel {
 public:
  platform::Value AreaId;
  platform::Value AvailMny;
  platform::Value CardType;
  platform::Value GameId;
  platform::Value IsEnableCoupon;
  platform::Value Key;
  platform::Value OrderId;
  platform::Value Qty;
  platform::Value RoleName;
  platform::Value ServerId;
  platform::Value ServerName;
  platform::Value ServiceType;
  platform::Value Status;
  platform::Value ValidateType;
  platform::Value Channels;
  platform::Value CouponList;
  platform::Value Question;
  platform::Value AreaName;
  platform::Value FeedBackResult;
  platform::Value GameName;
  platform::Value Mobile;
  platform::Value MobileCity;
  platform::Value MobileProvince;
  platform::Value Name;
  platform::Value TotalPrice;
  platform::Value aliPayChannelid;

  // The amount due and the available balance, exactly; none when the value is no number (a
  // balance that was not sent at all is none to spend: zero).
  std::optional<Money> amountDue() const;
  std::optional<Money> balance() const;

  static const platform::PropertyTable& staticPropertyTable();
  const platform::PropertyTable& propertyTable() const override { return staticPropertyTable(); }
};

}  // namespace vorn
