#pragma once

#include <memory>

#include "net/NetRestDoBaseModel.h"
#include "order/follow/records/OrderDetailModel.h"

namespace vorn {

// One order's detail (Zamet.trade.order.detail.get "4.0"), turned into an OrderDetailModel with
// its fee lines, its client order state and the verdict whether the logged-in user may see and
// pay it. A new object serves each load. Main run loop only.
class NetOrderDetailModel : public NetRestDoBaseModel {
 public:
  platform::Value AreaName, BasicType, BizOfferContent, BizofferTypeId, BuyerCancelReason, BuyerId, CardType,
      CancelUnPaidTime, ConfirmDate, CreatedDate, FinishTime, GameAreaId, GameId, GameName, GameServerId,
      InternalSiteId, Name, OrderFlowStatus, OrderFlowStatusValue, OrderId, OrderPayStatusValue, OrderStatusValue,
      PayDate, Qty, RoleName, SellerCancelReason, SellerId, ServerName, ServiceType, TotalPrice, PayStatus,
      CardStatus, CardMemberList, BuyerGameRole, BuyerGameAccount, BuyerBattleNetId, BuyerRoleId,
      DeliverPlaceImageUrl, DeliverPlaceName;
  // Made anew by each reply; none before the first reply and after a failure without one.
  std::shared_ptr<OrderDetailModel> orderDetailModel;

  // {"OrderId", "ServiceType"}; an absent value leaves its key out.
  static platform::Value getPamaInfoWithOrderId(const platform::Value& orderId, const platform::Value& serviceType);

  void configMutablePamas() override;
  void downFinishConfigDataWith(const platform::Value& reply) override;
  const platform::PropertyTable& propertyTable() const override;
};

}  // namespace vorn
