#pragma once

#include <memory>

#include "net/NetRestDoBaseModel.h"
#include "payment/records/DataPayModel.h"

namespace vorn {

// Has the server send the payment SMS code of an order (Zamet.lokit.sms.post). isSmsOk says
// whether it was sent; FeedBackResult is the text to show either way. Main run loop only.
class NetSeedSmsModel : public NetRestDoBaseModel {
 public:
  bool isSmsOk = false;
  std::shared_ptr<DataPayModel> payModel;
  platform::Value FeedBackResult;

  void configMutablePamas() override;
  // {"OrderId", "ServiceType"}, as given.
  static platform::Value getSmsParamInfoWithOrderId(const platform::Value& orderId, const platform::Value& serviceType);
  void getDataWithParaInfo(const platform::Value& paraInfo, CallBack success, CallBack failure);
  void downFinishConfigDataWith(const platform::Value& reply) override;

  const platform::PropertyTable& propertyTable() const override;
};

}  // namespace vorn
