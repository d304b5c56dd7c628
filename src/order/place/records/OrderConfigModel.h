#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/Money.h"
#include "foundation/records/BaseDataModel.h"
#include "order/place/records/OrderIdIncrementModel.h"
#include "platform/core/Value.h"

namespace vorn {

// One order while it is placed, and the record of one saved receiving role (the in-game role,
// phone, QQ number and account that receive bought goods). Filled by key from server replies
// and stored rows; keys without a property are ignored. Texts are Values so that an absent text
// (nil) stays apart from an empty one: requests leave nil keys out and send empty texts.
// Main thread only.
class OrderConfigModel : public BaseDataModel {
 public:
  // The offer, as the goods detail names it.
  platform::Value BizOfferId;
  // Trading mode: 1 guarantee trade, 2 consignment, 5 account trade.
  platform::Value ServiceType;
  platform::Value GameId;
  platform::Value AreaId;
  platform::Value ServiceId;
  Money singlePrice;

  // Filled by the configuration of the offer.
  platform::Value commodityTitle;
  double cellHeightOfTitle = 0;
  platform::Value gameInfo;
  double cellHeightOfGameInfo = 0;
  std::int64_t commodityQty = 0;

  // The buyer's choices.
  platform::Value Quantity;  // decimal text
  bool isIndemnity = false;
  Rate IndemnityRate;
  // The fee's bounds; a bound the configuration did not send is no bound.
  std::optional<Money> MinIndemnityPrice;
  std::optional<Money> MaxIndemnityPrice;
  bool isPostSaleIndemnity = false;
  std::vector<std::shared_ptr<OrderIdIncrementModel>> IncrementConfigArray;
  Money IncrementPrice;

  // The server's id of the saved role; the key of its stored row.
  platform::Value serial;
  platform::Value ReceivingRole;
  platform::Value RoleGrade;
  platform::Value BuyerTel;
  platform::Value BuyerQQ;
  platform::Value GameAccount;
  platform::Value BattleNetId;
  platform::Value RoleId;
  platform::Value RoleReputation;
  platform::Value BattleNickName;
  // 0 or 1: the role chosen for its game, area and server.
  platform::Value isSeleted;
  // The user who owns the role.
  platform::Value userId;
  // Which role fields the order asks for: field name to label (or, for a stored role, to value).
  platform::Value inputDict;

  // Quick login inside the order form; the phone in display form ("138 1234 5678").
  platform::Value loginMoblieNumber;
  platform::Value loginSmsCode;
  platform::Value loginSmsToken;
  platform::Value phoneNumberTemp;
  // The bare number the last code was asked for (its send may still be on its way): the token
  // logs into that number's account, whatever number the field shows by then.
  std::string loginSmsNumber;

  // The goods amount: the unit price times the whole number in Quantity.
  Money goodsAmount() const;
  // The trade insurance fee of a goods amount: its share at IndemnityRate, held within the
  // bounds (the maximum wins when they cross), cut to 1/10000 yuan and raised to the next fen.
  Money countIndemnityPrice(Money amount) const;
  // Whether every asked role field (but the phone and QQ) holds text.
  bool authenticationReceiveInfo() const;
  // Copies a chosen role into this order (empty values included).
  void respondReceiveInfoWithModel(const std::shared_ptr<OrderConfigModel>& role);
  // Empties the role fields (but not the reputation).
  void clearReceiveInfo();

  static const platform::PropertyTable& staticPropertyTable();
  const platform::PropertyTable& propertyTable() const override { return staticPropertyTable(); }
};

}  // namespace vorn
