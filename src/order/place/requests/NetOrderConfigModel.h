#pragma once

#include <memory>

#include "net/NetRestDoBaseModel.h"

namespace vorn {

class OrderConfigModel;

// The order configuration of a guarantee-trade offer (zamet.trade.orderconfig.get "1.0"): its
// title, place in the game, stock, insurance terms and the receiving-role fields that the seller
// needs. Main run loop only.
class NetOrderConfigModel : public NetRestDoBaseModel {
 public:
  platform::Value IsSucceed;
  platform::Value ErrorMessage;
  platform::Value BizOfferName;
  platform::Value GameName;
  platform::Value GameAreaName;
  platform::Value GameServerName;
  platform::Value GameRaceName;
  platform::Value Quantity;
  platform::Value BaoXianRate;
  platform::Value BaoXianMinMoney;
  platform::Value BaoXianMaxMoney;
  platform::Value IsSupportRole;
  platform::Value IsShowPassport;
  platform::Value IsShowNickname;
  platform::Value IsRoleReputation;
  platform::Value IsSupportRoleGrade;
  platform::Value IsSupportRoleId;
  platform::Value IsSupportGameAccount;
  // Kept from the reply; nothing reads them.
  platform::Value BaoXianLimit;
  platform::Value BaoXianType;
  platform::Value BuyMode;
  platform::Value BuyModeExplains;
  platform::Value BuyerBindTel;
  platform::Value BuyerGameRoles;
  platform::Value BuyerQQ;
  platform::Value PromotionType;

  void configMutablePamas() override;
  // {"BizOfferId", "UserId" (the logged-in user's, left out when nobody is logged in)}
  static platform::Value getParaInfoOfBizofferId(const platform::Value& bizOfferId);
  // Writes a successful reply into the order record.
  void setOrderConfigModel(const std::shared_ptr<OrderConfigModel>& model) const;

  const platform::PropertyTable& propertyTable() const override;
};

}  // namespace vorn
