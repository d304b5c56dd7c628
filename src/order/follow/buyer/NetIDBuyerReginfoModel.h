#pragma once

#include <memory>
#include <vector>

#include "net/NetRestDoBaseModel.h"
#include "order/follow/buyer/OrderExtractModel.h"

namespace vorn {

// The bought account's registration data (zamet.trade.id.buyerviewreginfo.get "1.0"): the
// enciphered rows deciphered with the deployment's account-data key, then the seller's contacts
// and the security-card and ID-card pictures as rows. Main run loop only.
class NetIDBuyerReginfoModel : public NetRestDoBaseModel {
 public:
  platform::Value IsSucceed, ErrorMessage, EncRegInfo, GamePasspodImageUrl, SellerQQ, SellerMobile, SellerTel,
      SellerIdCardImageUrl, RegInfo, SellerIdCardNo, SellerName;
  std::vector<std::shared_ptr<OrderExtractModel>> EncRegInfoArray;

  // {"OrderId", "UserId" of the logged-in user}.
  static platform::Value getIDReginfoParaInfoWithOrderId(const std::string& orderId);
  static std::shared_ptr<OrderExtractModel> extractModelWithName(const std::string& name, const std::string& content,
                                                                 const std::string& imageUrl);
  bool succeeded() const { return IsSucceed.isNilOrNull() || IsSucceed.intValue() == 0; }

  void configMutablePamas() override;
  void downFinishConfigDataWith(const platform::Value& reply) override;
  const platform::PropertyTable& propertyTable() const override;
};

}  // namespace vorn
