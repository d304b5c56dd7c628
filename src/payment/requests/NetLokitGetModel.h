#pragma once

#include <memory>

#include "net/NetRestDoBaseModel.h"
#include "payment/records/PaymentInfoModel.h"

namespace vorn {

// The payment information of an order (zamet.lokit.hardinfo.get): read into getPayModel,
// with the amounts rounded up to the cent and the Alipay channel id taken from the channels.
// isLokitOk says whether the information may be shown; FeedBackResult holds the reason when
// not. Main run loop only.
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
  // The amount cut to the cent and raised by one cent when its third or fourth decimal is not
  // zero; later decimals are ignored.
  static double calculateFundPrice(double amount);

  const platform::PropertyTable& propertyTable() const override;
};

}  // namespace vorn
