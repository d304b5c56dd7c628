#pragma once

#include <functional>
#include <memory>
#include <string>

#include "net/NetRestDoBaseModel.h"

namespace vorn {

class OrderConfigModel;

// The order configuration of an account-trade offer (zamet.trade.id.orderconfig.get "2.0"):
// title, place in the game, price, insurance terms and the value-added services offered. Sent
// with the buyer's token. Main run loop only.
class NetAccountBizDetailModel : public NetRestDoBaseModel {
 public:
  platform::Value IsSucceed;
  platform::Value ErrorMessage;
  platform::Value BizOferName;
  platform::Value GameName;
  platform::Value GameAreaName;
  platform::Value GameServerName;
  platform::Value GameRaceName;
  platform::Value Price;
  platform::Value BaoXianRate;
  platform::Value BaoXianMinMoney;
  platform::Value BaoXianMaxMoney;
  platform::Value IncrementConfigs;
  // Kept from the reply; nothing reads them.
  platform::Value BizOfferId;
  platform::Value IsNeedKefu;
  platform::Value DoubleScoreRate;
  platform::Value BaoXianLimit;
  platform::Value IsSupportTel;
  platform::Value IsSupportQQ;
  platform::Value KefuJsonDatas;
  platform::Value KefuFeeByStar;
  platform::Value PromotionType;
  platform::Value BaoXianType;

  void configMutablePamas() override;
  // {"BizOfferId", "UserId"}; the form builds its own parameters instead.
  static platform::Value getParaInfoOfBizofferId(const platform::Value& bizOfferId);
  // Writes a successful reply into the order record.
  void setOrderConfigModel(const std::shared_ptr<OrderConfigModel>& model) const;
  // The text without its markup tags, handed to the callback; nothing for no text or no callback.
  static void regexFilterString(const platform::Value& text, const std::function<void(const std::string&)>& callback);

  const platform::PropertyTable& propertyTable() const override;
};

// The unused account-trade configuration request of version "1.0".
class NetIDOrderConfigModel : public NetRestDoBaseModel {
 public:
  void configMutablePamas() override;
  // {"BizOfferId", "UserId"}
  static platform::Value getParaInfoOfBizofferId(const platform::Value& bizOfferId);
};

}  // namespace vorn
