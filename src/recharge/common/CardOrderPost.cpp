#include "recharge/common/CardOrderPost.h"

#include "foundation/HandleHelp.h"
#include "foundation/app/OperationHelpRouting.h"
#include "foundation/kit/UIKitHelper.h"
#include "order/follow/records/OrderListDataModel.h"
#include "platform/outside/Analytics.h"

namespace vorn {

void warnRefusedCardOrder(const NetPostBizModel& reply) {
  UIKitHelper::showWarningTopAlertNavViewOfMessage(reply.FeedBackResult.stringValue(), 2.0);
}

std::shared_ptr<OrderListDataModel> handOverCardOrder(
    const std::shared_ptr<ui::ViewController>& page, const char* event, const DataGameCategoryModel& made, int basicType,
    bool withCreatedDate, const std::function<void(const std::shared_ptr<OrderListDataModel>&)>& pushPayVC) {
  platform::outside::Analytics::shared()->event(event);
  auto order = std::make_shared<OrderListDataModel>();
  order->Id = made.Key.stringValue();
  order->ServiceType = made.ServiceType;
  order->BasicType = basicType;
  if (withCreatedDate) order->CreatedDate = HandleHelp::getCurrentTime();
  // A page opened without a hand-over still leads its order to payment: a made order never
  // waits unpaid with nothing on the screen.
  if (pushPayVC) pushPayVC(order);
  else OperationHelpRouting::payOrderWithListModel(order, page);
  return order;
}

}  // namespace vorn
