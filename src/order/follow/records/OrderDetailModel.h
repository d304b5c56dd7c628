#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/records/JsonRecord.h"
#include "platform/core/Value.h"

namespace vorn {

class DataTCImagePathModel;

// One order's detail as the order detail method returns it, with the client's additions: the
// fee lines of the price row, the client order state, whether this user may see and pay it (and
// why not), and the account screenshots loaded later. Filled by key from the reply; keys without
// a property are ignored. It also goes to and from a dictionary of its properties (the chat gets
// such a copy). Main thread only.
class OrderDetailModel : public JsonRecord {
 public:
  // Client order states (orderType).
  static constexpr int kWaitPay = 0;
  static constexpr int kPaid = 1;
  static constexpr int kFinished = 2;
  static constexpr int kCancelled = 3;

  platform::Value AreaName;
  platform::Value BasicType;
  platform::Value BizOfferContent;
  platform::Value BuyerCancelReason;
  platform::Value BuyerId;
  platform::Value CardType;
  platform::Value CardStatus;
  platform::Value CancelUnPaidTime;
  platform::Value CreatedDate;
  platform::Value FinishTime;
  platform::Value GameAreaId;
  platform::Value GameId;
  platform::Value GameName;
  platform::Value GameServerId;
  platform::Value Name;
  platform::Value OrderFlowStatus;
  platform::Value OrderFlowStatusValue;
  platform::Value OrderId;
  platform::Value OrderStatusValue;
  platform::Value PayStatus;
  platform::Value PayDate;
  platform::Value Qty;
  platform::Value SellerCancelReason;
  platform::Value SellerId;
  platform::Value ServerName;
  platform::Value ServiceType;
  platform::Value TotalPrice;
  platform::Value OrderPrice;
  platform::Value BuyerBattleNetId;
  platform::Value BuyerGameAccount;
  platform::Value BuyerGameRole;
  platform::Value RoleName;
  platform::Value DeliverPlaceImageUrl;
  platform::Value DeliverPlaceName;
  platform::Value orderType;  // client order state, 0 to 3
  platform::Value ActivityServiceFee;
  platform::Value AdditionalServiceFee;
  platform::Value IncrementFee;
  platform::Value PostSaleIndemnityFee;
  platform::Value FastShipFee;
  platform::Value VipKefuFee;
  platform::Value BargainFee;
  platform::Value IsQuickPublishOrder;
  platform::Value KefuLoginId;
  platform::Value KefuName;
  platform::Value KefuQQ;
  platform::Value KefuTel;
  platform::Value WeiXin;
  platform::Value PaySumPrice;
  platform::Value BuyerName;
  platform::Value SellerName;
  platform::Value CardMemberList;
  // Fee lines: an array of {"title", "price"} texts; nil until the detail request sets it.
  platform::Value serveFeeList;
  // The seller's screenshots of a paid account order; none until they have been loaded.
  std::optional<std::vector<std::shared_ptr<DataTCImagePathModel>>> accountImagesList;
  platform::Value ErrorMessage;
  bool isSuccessd = false;

  // The fee lines of the current fields: the goods line first, then each fee that is present
  // and not 0. Does not store them.
  platform::Value getServerFeeList() const;

  // Ignored: a reply carries more keys than the record holds.
  void setValueForUndefinedKey(const platform::Value& value, const std::string& key) override {}

  static const platform::PropertyTable& staticPropertyTable();
  const platform::PropertyTable& propertyTable() const override { return staticPropertyTable(); }
};

}  // namespace vorn
