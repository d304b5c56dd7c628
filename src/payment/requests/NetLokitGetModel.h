#pragma once

#include <memory>

#include "foundation/Money.h"
#include "net/NetRestDoBaseModel.h"
#include "payment/records/PaymentInfoModel.h"

namespace vorn {

// The payment information of an order (zamet.lokit.hardinfo.get): read into getPayModel,
// with the amount due raised to the next fen (the text "%.2f" the sheet shows and Alipay is
// asked for) and the Alipay channel id taken from the channels. The balance stays exactly as
// the server sent it: raising it would offer the balance for an amount it cannot cover.
// isLokitOk says whether the information may be shown; FeedBackResult holds the reason when
// not (also for an amount or a balance that is no number). Main run loop only.
class NetLokitGetModel : public NetRestDoBaseModel {
 public:
  std::shared_ptr<PaymentInfoModel> getPayModel;
  bool isLokitOk = false;
  platform::Value FeedBackResult;

  void configMutablePamas() override;
  // {"OrderId", "ServiceType"}, the values as given (a nil value leaves its key out).
  static platform::Value getLoKitParaInfo(const platform::Value& orderId, const platform::Value& serviceType);
  void getDataWithParaInfo(const platform::Value& paraInfo, CallBack success, CallBack failure);
  void downFinishConfigDataWith(const platform::Value& reply) override;

  // Sets getPayModel's aliPayChannelid from the last enabled "ChargeConfig.alipay" channel.
  void codeChannelid();
  // The amount raised to the next fen when its third or fourth decimal is not zero (later
  // decimals never count: Money holds four).
  static Money calculateFundPrice(Money amount);

  const platform::PropertyTable& propertyTable() const override;
};

}  // namespace vorn
